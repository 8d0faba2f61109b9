// Turns a BMP or JPEG file into a Blt buffer, for the POST screen. The file may be hostile.
#pragma once

#include "platform/support/pool.h"
#include "platform/uefi/graphics_output.h"

namespace gfx {

struct BltImage {
  // An empty buffer is allocated by the conversion. One that the caller brings is used and never replaced;
  // when it is too small the result is EFI_BUFFER_TOO_SMALL.
  Buffer Storage;
  size_t SizeNeeded = 0;  // bytes
  size_t Width = 0;       // also the length of a row
  size_t Height = 0;

  EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Pixels() const {
    return reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(Storage.data());
  }
};

// EFI_UNSUPPORTED for a file that is damaged, too large or of another kind; EFI_OUT_OF_RESOURCES.

// Uncompressed and bottom-up, with 1, 4, 8, 24 or 32 bits a pixel.
EFI_STATUS ConvertBmpToBltBuffer(ByteSpan file, BltImage& image);
// Baseline colour, sampled 4:4:4 or 4:2:0.
EFI_STATUS ConvertJpegToBltBuffer(ByteSpan file, BltImage& image);

}  // namespace gfx
