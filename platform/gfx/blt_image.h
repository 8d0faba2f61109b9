// Pictures in the frame buffer's own pixel format: decoding them from files, and scaling them.
#pragma once

#include "platform/support/pool.h"
#include "platform/uefi/graphics_output.h"

// Rows run top-down and are not padded.
struct BltImage {
  size_t Width = 0;
  size_t Height = 0;
  Buffer Bytes;

  // All black. EFI_UNSUPPORTED for an image without pixels or with 2^30 or more.
  EFI_STATUS Allocate(size_t width, size_t height);

  EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Row(size_t y) const {
    return reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(Bytes.data()) + y * Width;
  }
};

// The converters refuse, with EFI_UNSUPPORTED, pictures larger than the setup's bitmaps may be.

// Uncompressed, bottom-up, with 1, 4, 8, 24 or 32 bits a pixel. Anything else is EFI_UNSUPPORTED.
EFI_STATUS ConvertBmpToBltBuffer(ByteSpan file, BltImage& image);

// Baseline only. Anything else is EFI_UNSUPPORTED.
EFI_STATUS ConvertJpegToBltBuffer(ByteSpan file, BltImage& image);

// Fills `target`, at the size that it was allocated with.
void ScaleImageBilinear(const BltImage& source, BltImage& target);
