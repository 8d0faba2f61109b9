// Decodes the scan of a baseline JPEG file.
#pragma once

#include "platform/gfx/bitmap.h"
#include "platform/gfx/decoders/jpeg_headers.h"

namespace gfx {

// Fills Width x Height pixels, with `alpha` in the fourth byte of each. False when the scan is damaged or
// cut.
bool JpegDecodeScan(const JpegHeaders& headers, Pixel* pixels, uint8_t alpha);

}  // namespace gfx
