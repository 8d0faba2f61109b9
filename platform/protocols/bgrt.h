// The ACPI boot graphics resource table, which tells the operating system where the logo is.
#pragma once

#include "platform/uefi/acpi_table.h"

inline constexpr uint32_t kBgrtSignature = 0x54524742;  // "BGRT"
// Marks the table that POST publishes.
inline constexpr uint32_t kBgrtCreatorId = 0x204B5242;  // "BRK "

inline constexpr uint8_t kBgrtStatusDisplayed = 0x01;

struct [[gnu::packed]] BGRT_TABLE {
  EFI_ACPI_DESCRIPTION_HEADER Header;
  uint16_t Version;
  uint8_t Status;
  uint8_t ImageType;
  uint64_t ImageAddress;
  uint32_t ImageOffsetX;
  uint32_t ImageOffsetY;
};
static_assert(sizeof(BGRT_TABLE) == 56);
