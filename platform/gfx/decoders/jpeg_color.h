// From the luminance and colour differences of JFIF to pixels: R = Y + 1.402 Cr, G = Y - 0.344136 Cb -
// 0.714136 Cr, B = Y + 1.772 Cb, each rounded once and limited to 0 to 255. Cb and Cr are centred on 128.
#pragma once

#include "platform/gfx/bitmap.h"

namespace gfx {

// `count` pixels of one row. With `halved`, each colour difference serves two neighbouring pixels.
void JpegYCbCrToRgb(const uint8_t* luminance, const uint8_t* blue, const uint8_t* red, bool halved,
                    size_t count, uint8_t alpha, Pixel* pixels);

// The same for the samples of a file that holds red, green and blue themselves.
void JpegRgbToPixels(const uint8_t* red, const uint8_t* green, const uint8_t* blue, bool halved, size_t count,
                     uint8_t alpha, Pixel* pixels);

}  // namespace gfx
