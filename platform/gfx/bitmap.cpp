#include "platform/gfx/bitmap.h"

#include "platform/gfx/raster/blend.h"

namespace gfx {

Pixel Premultiply(Color color) {
  return ScalePixel(color | kOpaqueBlack, AlphaOf(color));
}

std::optional<Bitmap> Bitmap::Create(int32_t width, int32_t height) {
  if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) return std::nullopt;
  void* pixels = std::calloc(static_cast<size_t>(width) * static_cast<size_t>(height), sizeof(Pixel));
  if (pixels == nullptr) return std::nullopt;
  return Bitmap(static_cast<Pixel*>(pixels), width, height);
}

void Bitmap::Clear(Color color) {
  SetRow(Row(0), width_ * height_, Premultiply(color));
}

}  // namespace gfx
