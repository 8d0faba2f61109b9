#include "gui/toolkit/files/file_stream.h"

#include "generated/builtin_font.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/support/strings.h"
#include "platform/uefi/loaded_image.h"

namespace {

constexpr std::u16string_view kScheme = u"FILE://";

// "fs1:\name"
bool IsVolumePath(std::string_view path) {
  constexpr std::string_view kRoot = ":\\";
  const size_t root = path.find(kRoot);
  return root != path.npos && ParseFileDeviceNumber(path.substr(0, root)) &&
         path.size() > root + kRoot.size();
}

// The places to try, in order: the driver's own volume, the path as it stands, the other volumes.
std::vector<std::string> PlacesOf(std::string_view path) {
  const auto* image = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(gImageHandle);
  const std::vector<EFI_HANDLE> volumes = RefreshFileDevices();
  std::vector<std::string> places;
  if (IsVolumePath(path)) places.emplace_back(path);
  for (size_t number = 0; number < volumes.size(); ++number) {
    const bool is_own = image != nullptr && image->DeviceHandle == volumes[number];
    places.insert(is_own ? places.begin() : places.end(),
                  UnicodeToAsciiString(FormatText(u"fs%d:\\%a", number, path)));
  }
  return places;
}

}  // namespace

std::optional<FILE_STREAM> FileStreamOpen(std::string_view path, uint64_t mode) {
  if (path == kBuiltinFontName) return FILE_STREAM{.Size = sizeof(kBuiltinFont), .Data = kBuiltinFont};
  if (!ToUpper(AsciiToUnicodeString(path)).starts_with(kScheme)) return std::nullopt;
  for (const std::string& place : PlacesOf(path.substr(kScheme.size()))) {
    std::optional<EFI_FILE_CONTEXT> file = EfiFileOpen(place, mode & File::kWrite);
    if (!file) continue;
    if (file->Size > UINT32_MAX) return std::nullopt;
    return FILE_STREAM{static_cast<uint32_t>(file->Size), std::move(file)};
  }
  return std::nullopt;
}

size_t FileStreamRead(FILE_STREAM& stream, MutableByteSpan buffer) {
  if (stream.Context) return EFI_ERROR(EfiFileRead(*stream.Context, buffer)) ? 0 : buffer.size();
  if (buffer.size() > stream.Size - stream.Position) return 0;
  stream.Position += static_cast<uint32_t>(CopyBytes(buffer, stream.Data.subspan(stream.Position)));
  return buffer.size();
}
