// Firmware Volume 2 over the bytes of a volume whose sections are not nested.
#include <list>

#include "platform/support/pool.h"
#include "platform/support/protocols.h"
#include "platform/uefi/firmware_volume2.h"
#include "tests/host/handles.h"
#include "tests/host/images.h"
#include "tests/host/machine.h"

namespace host {
namespace {

struct Volume : EFI_FIRMWARE_VOLUME2_PROTOCOL {
  ByteVector Bytes;
};

std::list<Volume> gVolumes;
[[maybe_unused]] const bool gUnmountedAtPowerOff = AtPowerOff([] { gVolumes.clear(); });

std::optional<ByteSpan> FindFile(EFI_FIRMWARE_VOLUME2_PROTOCOL* volume, const EFI_GUID& name) {
  ByteReader reader(static_cast<Volume*>(volume)->Bytes);
  reader.Skip(reader.Peek<EFI_FIRMWARE_VOLUME_HEADER>().HeaderLength);
  for (;;) {
    reader.Seek(AlignUp(reader.Position(), EFI_FFS_FILE_ALIGNMENT));
    const auto header = reader.Read<EFI_FFS_FILE_HEADER>();
    const ByteSpan body = reader.Bytes(header.Size - sizeof(header));
    if (!reader.Ok()) return std::nullopt;
    if (header.Name == name) return body;
  }
}

EFI_STATUS Deliver(ByteSpan data, void** buffer, size_t* size) {
  const size_t room = std::exchange(*size, data.size());
  if (*buffer != nullptr)
    return CopyBytes({static_cast<uint8_t*>(*buffer), room}, data) < data.size() ? EFI_WARN_BUFFER_TOO_SMALL
                                                                                 : EFI_SUCCESS;
  *buffer = CopyToPool(data);
  return *buffer != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS ReadFile(EFI_FIRMWARE_VOLUME2_PROTOCOL* volume, const EFI_GUID* name, void** buffer, size_t* size,
                    EFI_FV_FILETYPE*, uint32_t*, uint32_t*) {
  const auto file = FindFile(volume, *name);
  if (!file) return EFI_NOT_FOUND;
  if (buffer != nullptr) return Deliver(*file, buffer, size);
  *size = file->size();
  return EFI_SUCCESS;
}

EFI_STATUS ReadSection(EFI_FIRMWARE_VOLUME2_PROTOCOL* volume, const EFI_GUID* name, EFI_SECTION_TYPE type,
                       size_t instance, void** buffer, size_t* size, uint32_t*) {
  for (ByteReader reader(FindFile(volume, *name).value_or(ByteSpan()));;) {
    reader.Seek(AlignUp(reader.Position(), EFI_SECTION_ALIGNMENT));
    const auto header = reader.Read<EFI_COMMON_SECTION_HEADER>();
    const ByteSpan data = reader.Bytes(header.Size - sizeof(header));
    if (!reader.Ok()) return EFI_NOT_FOUND;
    if (header.Type == type && instance-- == 0) return Deliver(data, buffer, size);
  }
}

}  // namespace

EFI_HANDLE AddFirmwareVolume(ByteVector bytes) {
  Volume& volume = gVolumes.emplace_back(
      EFI_FIRMWARE_VOLUME2_PROTOCOL{.ReadFile = ReadFile, .ReadSection = ReadSection}, std::move(bytes));
  const EFI_GUID name{static_cast<uint32_t>(gVolumes.size())};
  EFI_HANDLE handle =
      NewDeviceHandle(AppendDevicePathNode({}, MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_VOL_DP, BytesOf(name)));
  InstallProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(handle, volume);
  return handle;
}

}  // namespace host
