// Sections of the files in the platform's firmware volumes.
#pragma once

#include "platform/support/pool.h"
#include "platform/uefi/firmware_file.h"
#include "platform/uefi/firmware_volume2.h"

EFI_STATUS ReadFvSection(EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const EFI_GUID& file, uint8_t type,
                         size_t instance, Buffer& data);

// The first section of that type in the first volume that has the file.
std::optional<Buffer> ReadFvSection(const EFI_GUID& file, uint8_t type);

inline std::optional<Buffer> ReadFvRawSection(const EFI_GUID& file) {
  return ReadFvSection(file, EFI_SECTION_RAW);
}
