// The ACPI table that hands the logo to the operating system.
#pragma once

#include "platform/uefi/acpi_table.h"
#include "post/graphics/pictures.h"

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

// Our copy of the installed table, or null. It and the bitmap that it names are pool memory.
extern BGRT_TABLE* gBgrtTable;
extern size_t gBgrtKey;

void UpdateBgrtChecksum(BGRT_TABLE& table);
BGRT_TABLE BuildBgrtTable(uint64_t image_address, size_t x, size_t y);

// The logo's box as a 24-bit BMP file in pool memory; null on failure.
PoolPtr<uint8_t> CaptureScreenToBmp();

// The bitmap is freed unless the table could be installed.
void InstallBgrtTable(PoolPtr<uint8_t> bitmap, size_t x, size_t y);
