#include "platform/support/firmware_volume.h"

#include "platform/support/protocols.h"

EFI_STATUS ReadFvSection(EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const EFI_GUID& file, uint8_t type,
                         size_t instance, Buffer& data) {
  void* memory = nullptr;
  size_t size = 0;
  uint32_t authentication = 0;
  const EFI_STATUS status = volume.ReadSection(&volume, &file, static_cast<EFI_SECTION_TYPE>(type), instance,
                                               &memory, &size, &authentication);
  if (!EFI_ERROR(status)) data = Buffer(memory, size);
  return status;
}

std::optional<Buffer> ReadFvSection(const EFI_GUID& file, uint8_t type) {
  for (const EFI_HANDLE handle : LocateHandles<EFI_FIRMWARE_VOLUME2_PROTOCOL>()) {
    Buffer data;
    if (!EFI_ERROR(
            ReadFvSection(*HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(handle), file, type, 0, data)))
      return data;
  }
  return std::nullopt;
}
