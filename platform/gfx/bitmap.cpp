#include "platform/gfx/bitmap.h"

#include <algorithm>

#include "platform/gfx/raster/blend.h"

namespace gfx {
namespace {

int64_t Size(const Rect& rect) {
  return rect.IsEmpty() ? 0 : int64_t{rect.Width} * rect.Height;
}

// The largest band of `whole` above, below, left or right of `cut`, which it meets.
Rect LargestPartBeside(const Rect& whole, const Rect& cut) {
  const Rect parts[] = {
      Rect::FromEdges(whole.X, whole.Y, whole.Right(), cut.Y),
      Rect::FromEdges(whole.X, cut.Bottom(), whole.Right(), whole.Bottom()),
      Rect::FromEdges(whole.X, whole.Y, cut.X, whole.Bottom()),
      Rect::FromEdges(cut.Right(), whole.Y, whole.Right(), whole.Bottom()),
  };
  const Rect* largest = std::ranges::max_element(parts, {}, Size);
  return Size(*largest) > 0 ? *largest : Rect{};
}

}  // namespace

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
  if (flat_.Intersects(area)) flat_ = LargestPartBeside(flat_, area);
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
