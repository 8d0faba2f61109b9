// The headers of a Windows bitmap file, and writing one.
#pragma once

#include "platform/gfx/blt_image.h"

struct [[gnu::packed]] BMP_HEADER {
  static constexpr uint16_t kSignature = 0x4D42;  // "BM"
  static constexpr uint32_t kFileHeaderSize = 14;
  static constexpr uint32_t kInfoHeaderSize = 40;

  uint16_t Signature = kSignature;
  uint32_t FileSize = 0;
  uint32_t Reserved = 0;
  uint32_t PixelOffset = kFileHeaderSize + kInfoHeaderSize;
  uint32_t InfoHeaderSize = kInfoHeaderSize;
  uint32_t Width = 0;
  uint32_t Height = 0;
  uint16_t Planes = 1;
  uint16_t BitsPerPixel = 24;
  uint32_t Compression = 0;
  uint32_t ImageSize = 0;
  uint32_t PixelsPerMetre[2] = {};
  uint32_t ColorCount = 0;
  uint32_t ImportantColors = 0;

  // Rows are padded to whole 32-bit words.
  size_t RowSize() const { return AlignUp(size_t{Width} * BitsPerPixel, 32) / 8; }
};
static_assert(sizeof(BMP_HEADER) == 54);

// A 24-bit file, in a buffer that is zero-filled up to `least_size`. Nothing without memory.
std::optional<Buffer> EncodeBmpFile(const BltImage& image, size_t least_size = 0);
