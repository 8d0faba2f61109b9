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
  const Pixel pixel = Premultiply(color);
  SetRow(DrawingRow(0), width_ * height_, pixel);
  uniform_ = pixel;
  drawn_ = pixel != 0 ? Bounds() : Rect{};
}

void Bitmap::WillDraw(const Rect& area) {
  if (area.IsEmpty()) return;
  drawn_ = drawn_.Union(area.Intersection(Bounds()));
  uniform_.reset();
}

void Bitmap::DrewUniformly(Pixel pixel) {
  if (!uniform_) return WillDraw(Bounds());
  BlendColor(&*uniform_, 1, pixel);
  drawn_ = *uniform_ != 0 ? Bounds() : Rect{};
}

}  // namespace gfx
