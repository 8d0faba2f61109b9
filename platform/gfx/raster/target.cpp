#include "platform/gfx/raster/target.h"

#include <cstring>

#include "platform/gfx/raster/blend.h"
#include "platform/gfx/raster/sampler.h"

namespace gfx {
namespace {

Pixel Filtered(Pixel pixel, const ColorMatrix& matrix) {
  constexpr float kFull = kFullAlpha;
  const float alpha = AlphaOf(pixel);
  const float undo = alpha != 0 ? kFull / alpha : 0;
  const auto channel = [&](int shift) { return static_cast<float>(pixel >> shift & 0xFF) * undo; };
  const float input[] = {channel(16), channel(8), channel(0), alpha, 1};
  const auto output = [&](size_t row) {
    float sum = 0.5f;
    for (size_t i = 0; i < std::size(input); ++i) sum += matrix[row * std::size(input) + i] * input[i];
    return sum > 0 ? static_cast<uint32_t>(std::min(sum, kFull)) : 0;
  };
  return Premultiply(MakePixel(output(0), output(1), output(2), output(3)));
}

}  // namespace

void Target::FillRect(const Rect& rect, Pixel color) const {
  const Rect area = rect.Intersection(clip_);
  if (area.IsEmpty() || color == 0) return;
  if (clip_mask_ == nullptr) return BlendArea(area, color);
  bitmap_.WillDraw(area);
  for (int32_t y = area.Y; y < area.Bottom(); ++y)
    BlendCoverage(bitmap_.DrawingRow(y) + area.X, area.Width, color, clip_mask_->At(area.X, y));
}

void Target::BlendArea(const Rect& area, Pixel color) const {
  std::optional<Pixel> flat = bitmap_.FlatPixelIn(area);
  if (flat) {
    BlendColor(&*flat, 1, color);
    for (int32_t y = area.Y; y < area.Bottom(); ++y)
      SetRow(bitmap_.DrawingRow(y) + area.X, area.Width, *flat);
  } else {
    bitmap_.WillDraw(area);
    for (int32_t y = area.Y; y < area.Bottom(); ++y)
      BlendColor(bitmap_.DrawingRow(y) + area.X, area.Width, color);
    if (AlphaOf(color) == kFullAlpha) flat = color;
  }
  if (flat) bitmap_.DrewFlat(area, *flat);
}

void Target::FillMask(const Mask& mask, Point offset, Pixel color) const {
  const Rect area = mask.Area().Moved(offset.X, offset.Y).Intersection(clip_);
  bitmap_.WillDraw(area);
  for (int32_t y = area.Y; y < area.Bottom(); ++y) {
    const uint8_t* coverage = mask.At(area.X - offset.X, y - offset.Y);
    if (clip_mask_ == nullptr) {
      BlendCoverage(bitmap_.DrawingRow(y) + area.X, area.Width, color, coverage);
      continue;
    }
    for (int32_t x = area.X; x < area.Right(); ++x) FillRect({x, y, 1, 1}, ScalePixel(color, *coverage++));
  }
}

void Target::BlendRow(Point start, int32_t count, const Pixel* pixels, const Paint& paint) const {
  Pixel* row = bitmap_.DrawingRow(start.Y) + start.X;
  if (clip_mask_ == nullptr && paint.Filter == nullptr) return BlendPixels(row, count, pixels, paint.Alpha);
  for (int32_t x = 0; x < count; ++x) {
    const uint8_t coverage = clip_mask_ != nullptr ? *clip_mask_->At(start.X + x, start.Y) : kFullAlpha;
    if (coverage == 0) continue;
    const Pixel pixel = paint.Filter != nullptr ? Filtered(pixels[x], *paint.Filter) : pixels[x];
    BlendPixels(row + x, 1, &pixel, ScaleByte(paint.Alpha, coverage));
  }
}

// Without a filter, which could make a transparent pixel show, what the picture knows of its content spares
// the work: its transparent parts are passed by, and a flat picture is blended as one colour.
void Target::Draw(const Bitmap& picture, const Rect& source, Point position, const Paint& paint) const {
  const bool plain = paint.Filter == nullptr && clip_mask_ == nullptr;
  const Rect shown = plain ? source.Intersection(picture.DrawnArea()) : source;
  const Rect area = shown.Moved(position.X - source.X, position.Y - source.Y).Intersection(clip_);
  if (area.IsEmpty()) return;
  if (const std::optional<Pixel> uniform = picture.UniformPixel(); plain && uniform) {
    if (*uniform != 0)
      BlendArea(area, paint.Alpha == kFullAlpha ? *uniform : ScalePixel(*uniform, paint.Alpha));
    return;
  }
  bitmap_.WillDraw(area);
  const bool copies = plain && picture.IsOpaque() && paint.Alpha == kFullAlpha;
  for (int32_t y = area.Y; y < area.Bottom(); ++y) {
    const Pixel* pixels = picture.Row(source.Y + y - position.Y) + (source.X + area.X - position.X);
    if (copies) {
      std::memmove(bitmap_.DrawingRow(y) + area.X, pixels, static_cast<size_t>(area.Width) * sizeof(Pixel));
    } else {
      BlendRow({area.X, y}, area.Width, pixels, paint);
    }
  }
}

void Target::Draw(const Bitmap& picture, const Rect& source, const Transform& matrix,
                  const Paint& paint) const {
  const std::optional<Transform> inverse = matrix.Inverse();
  const Rect area = matrix.MapBounds(source).Intersection(clip_);
  if (!inverse || area.IsEmpty()) return;
  bitmap_.WillDraw(area);
  const Sampler sampler(picture, source, *inverse);
  std::vector<Pixel> row(static_cast<size_t>(area.Width));
  for (int32_t y = area.Y; y < area.Bottom(); ++y) {
    sampler.Sample({area.X, y}, row);
    BlendRow({area.X, y}, area.Width, row.data(), paint);
  }
}

}  // namespace gfx
