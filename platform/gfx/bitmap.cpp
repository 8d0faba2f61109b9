#include "platform/gfx/bitmap.h"

#include "platform/gfx/raster/blend.h"

namespace gfx {
namespace {

int64_t Size(const Rect& rect) {
  return rect.IsEmpty() ? 0 : int64_t{rect.Width} * rect.Height;
}

// A band of `whole` that `cut`, which meets it, leaves untouched. Rows lie one below the other, so the larger
// of the bands above and below it is kept before one to its side.
Rect PartBeside(const Rect& whole, const Rect& cut) {
  const Rect above = Rect::FromEdges(whole.X, whole.Y, whole.Right(), cut.Y);
  const Rect below = Rect::FromEdges(whole.X, cut.Bottom(), whole.Right(), whole.Bottom());
  const Rect left = Rect::FromEdges(whole.X, whole.Y, cut.X, whole.Bottom());
  const Rect right = Rect::FromEdges(cut.Right(), whole.Y, whole.Right(), whole.Bottom());
  const auto larger = [](const Rect& a, const Rect& b) { return Size(a) >= Size(b) ? a : b; };
  const Rect level = larger(above, below);
  const Rect kept = Size(level) > 0 ? level : larger(left, right);
  return Size(kept) > 0 ? kept : Rect{};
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
  if (flat_.Intersects(area)) flat_ = PartBeside(flat_, area);
}

std::optional<Pixel> Bitmap::FlatPixelIn(const Rect& area) const {
  return flat_.Contains(area) ? std::optional(flat_pixel_) : std::nullopt;
}

// A layer laid over a part of a flat area, as a row's highlight is over the page, leaves the rest flat, which
// the next row's highlight may find under it.
void Bitmap::DrewFlat(const Rect& area, Pixel pixel) {
  if (pixel != 0) drawn_ = drawn_.Union(area);
  if (flat_.Intersects(area)) {
    const Rect rest = PartBeside(flat_, area);
    if (Size(rest) > Size(area)) {
      flat_ = rest;
      return;
    }
  }
  flat_ = area;
  flat_pixel_ = pixel;
}

}  // namespace gfx
