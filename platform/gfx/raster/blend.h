// Blending rows of premultiplied pixels, four at a time. A pixel's result never depends on where its row
// starts, so a screen drawn in pieces equals one drawn whole.
#pragma once

#include "platform/gfx/bitmap.h"

namespace gfx {

inline constexpr uint8_t kFullAlpha = 255;
inline constexpr Pixel kOpaqueBlack = 0xFF000000;

constexpr uint8_t AlphaOf(Pixel pixel) {
  return static_cast<uint8_t>(pixel >> 24);
}

constexpr Pixel MakePixel(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha = 0) {
  return alpha << 24 | red << 16 | green << 8 | blue;
}

// a * b / 255, rounded.
constexpr uint8_t ScaleByte(uint8_t a, uint8_t b) {
  return static_cast<uint8_t>((a * b + 128) * 257 >> 16);
}

Pixel ScalePixel(Pixel pixel, uint8_t alpha);

void SetRow(Pixel* row, int32_t count, Pixel pixel);
void BlendColor(Pixel* row, int32_t count, Pixel color);
void BlendCoverage(Pixel* row, int32_t count, Pixel color, const uint8_t* coverage);
void BlendPixels(Pixel* row, int32_t count, const Pixel* source, uint8_t alpha);

}  // namespace gfx
