#include "board/graphics/image_package.h"

#include "platform/protocols/image_package.h"
#include "platform/support/firmware_volume.h"
#include "platform/support/protocols.h"

namespace board {
namespace {

// A package is a 32-bit count, that many of these, and the picture files.
struct IndexEntry {
  uint32_t Id;
  uint32_t Offset;  // from the start of the package
  uint32_t Size;
};

struct Package {
  EFI_GUID Guid;
  Buffer Content;
};

std::vector<Package> gOpenPackages;

const Package* FindOrOpen(const EFI_GUID& guid) {
  const auto open = std::ranges::find(gOpenPackages, guid, &Package::Guid);
  if (open != gOpenPackages.end()) return &*open;
  std::optional<Buffer> content = ReadFvRawSection(guid);
  if (!content) return nullptr;
  gOpenPackages.push_back({guid, std::move(*content)});
  return &gOpenPackages.back();
}

ByteSpan FindImage(ByteSpan package, uint16_t id) {
  ByteReader reader(package);
  for (auto count = reader.Read<uint32_t>(); count != 0 && reader.Ok(); --count) {
    const auto entry = reader.Read<IndexEntry>();
    if (entry.Id != id) continue;
    reader.Seek(entry.Offset);
    return reader.Bytes(entry.Size);
  }
  return {};
}

EFI_STATUS Open(const EFI_GUID* guid) {
  if (guid == nullptr) return EFI_INVALID_PARAMETER;
  return FindOrOpen(*guid) != nullptr ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS GetImage(const EFI_GUID* guid, uint16_t id, const uint8_t** data, size_t* size) {
  if (guid == nullptr || data == nullptr || size == nullptr) return EFI_INVALID_PARAMETER;
  const Package* package = FindOrOpen(*guid);
  const ByteSpan image = package != nullptr ? FindImage(package->Content, id) : ByteSpan();
  *data = image.data();
  *size = image.size();
  return image.empty() ? EFI_NOT_FOUND : EFI_SUCCESS;
}

EFI_STATUS Close(const EFI_GUID* guid) {
  if (guid == nullptr) return EFI_INVALID_PARAMETER;
  const auto named = [guid](const Package& package) { return package.Guid == *guid; };
  return std::erase_if(gOpenPackages, named) != 0 ? EFI_SUCCESS : EFI_NOT_FOUND;
}

// These packages keep each frame of a strip as a picture of its own.
EFI_STATUS GetStripFrame(const EFI_GUID* guid, uint16_t id, uint32_t, uint32_t, const uint8_t** data,
                         size_t* size) {
  return GetImage(guid, id, data, size);
}

GUI_IMAGE_PACKAGE_PROTOCOL gImagePackages{{}, Open, GetImage, Close, GetStripFrame};

}  // namespace

void InstallImagePackages() {
  InstallProtocolOnNewHandle(gImagePackages);
}

}  // namespace board
