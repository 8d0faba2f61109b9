#include "gui/toolkit/files/device_file.h"

#include "platform/support/protocols.h"
#include "platform/support/strings.h"

namespace {

// An underscore stands for a blank, which a path cannot hold.
bool LabelBeginsWith(EFI_HANDLE volume, std::string_view device) {
  const std::string label = UnicodeToAsciiString(File::OpenVolume(volume).VolumeLabel());
  const auto matches = [](char wanted, char found) {
    return wanted == found || (wanted == '_' && found == ' ');
  };
  return std::ranges::mismatch(device, label, matches).in1 == device.end();
}

// The number comes first, so that no drive can capture another's paths through its label.
EFI_HANDLE FindVolume(std::string_view device) {
  const std::vector<EFI_HANDLE> volumes = RefreshFileDevices();
  if (const auto number = ParseFileDeviceNumber(device))
    return *number < volumes.size() ? volumes[*number] : nullptr;
  const auto named =
      std::ranges::find_if(volumes, [&](EFI_HANDLE volume) { return LabelBeginsWith(volume, device); });
  return named != volumes.end() ? *named : nullptr;
}

}  // namespace

std::vector<EFI_HANDLE> RefreshFileDevices() {
  return LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>();
}

std::optional<size_t> ParseFileDeviceNumber(std::string_view device) {
  constexpr std::u16string_view kPrefix = u"FS";
  const std::u16string name = ToUpper(AsciiToUnicodeString(device));
  if (!name.starts_with(kPrefix) || name == kPrefix) return std::nullopt;
  size_t number = 0;
  for (const char16_t digit : name.substr(kPrefix.size())) {
    if (!IsDecimalDigit(digit)) return std::nullopt;
    number = std::min<size_t>(number * 10 + (digit - u'0'), UINT32_MAX);
  }
  return number;
}

std::optional<EFI_FILE_CONTEXT> EfiFileOpen(std::string_view path, uint64_t mode) {
  const size_t colon = path.find(':');
  const EFI_HANDLE volume = colon != 0 && colon != path.npos ? FindVolume(path.substr(0, colon)) : nullptr;
  if (volume == nullptr) return std::nullopt;
  const std::u16string name = AsciiToUnicodeString(path.substr(colon + 1));
  File file = File::OpenVolume(volume).Open(name.empty() ? u"\\" : name, mode);
  if (!file) return std::nullopt;
  const std::optional<FileDetails> details = file.Details();
  return EFI_FILE_CONTEXT{std::move(file), details ? details->Size : 0};
}

EFI_STATUS EfiFileRead(EFI_FILE_CONTEXT& file, MutableByteSpan buffer) {
  if (buffer.size() > file.Size - file.Position) return EFI_END_OF_FILE;
  const EFI_STATUS status = file.Handle.Read(buffer);
  if (EFI_ERROR(status)) {
    EfiFileSetPosition(file, file.Position, SeekOrigin::Start);
  } else {
    file.Position += buffer.size();
  }
  return status;
}

EFI_STATUS EfiFileSetPosition(EFI_FILE_CONTEXT& file, uint64_t offset, SeekOrigin origin) {
  if (origin == SeekOrigin::End && offset != 0) return EFI_UNSUPPORTED;
  const uint64_t base = origin == SeekOrigin::Start     ? 0
                        : origin == SeekOrigin::Current ? file.Position
                                                        : file.Size;
  if (offset > file.Size - base) return EFI_NOT_FOUND;
  const EFI_STATUS status = file.Handle.Get()->SetPosition(file.Handle.Get(), base + offset);
  if (!EFI_ERROR(status)) file.Position = base + offset;
  return status;
}
