// Opening a GUID-defined section. An instance is installed under the GUID of the sections that it opens.
#pragma once

#include "platform/uefi/status.h"

inline constexpr EFI_GUID CRC32_SECTION_GUID = "FC1BCDB0-7D31-49AA-936A-A4600D9DD083"_guid;
inline constexpr EFI_GUID LZMA_SECTION_GUID = "EE4E5898-3914-4259-9D6E-DC7BD79403CF"_guid;

struct EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL {
  EFI_STATUS (*ExtractSection)(EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL* This, const void* InputSection,
                               void** OutputBuffer, size_t* OutputSize, uint32_t* AuthenticationStatus);
};
