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
  drawn_ = {};
  DrewFlat(Bounds(), pixel);
}

void Bitmap::WillDraw(const Rect& area) {
  drawn_ = drawn_.Union(area.Intersection(Bounds()));
  if (flat_.Intersects(area)) flat_ = {};
}

std::optional<Pixel> Bitmap::FlatPixelIn(const Rect& area) const {
  return flat_.Contains(area) ? std::optional(flat_pixel_) : std::nullopt;
}

void Bitmap::DrewFlat(const Rect& area, Pixel pixel) {
  if (pixel != 0) drawn_ = drawn_.Union(area);
  flat_ = area;
  flat_pixel_ = pixel;
}

}  // namespace gfx
