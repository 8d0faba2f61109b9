// The ACPI table that hands the logo to the operating system.
#pragma once

#include "platform/protocols/bgrt.h"
#include "post/graphics/pictures.h"

// Our copy of the installed table, or null. It and the bitmap that it names are pool memory.
extern BGRT_TABLE* gBgrtTable;
extern size_t gBgrtKey;

void UpdateBgrtChecksum(BGRT_TABLE& table);
BGRT_TABLE BuildBgrtTable(uint64_t image_address, size_t x, size_t y);

// The logo's box as a 24-bit BMP file; nothing on failure.
std::optional<Buffer> CaptureScreenToBmp();

// The bitmap is freed unless the table could be installed.
void InstallBgrtTable(Buffer bitmap, size_t x, size_t y);
