#include "platform/gfx/canvas.h"

#include <cmath>

#include "platform/gfx/raster/blend.h"
#include "platform/gfx/raster/glyph_cache.h"
#include "platform/gfx/raster/target.h"

namespace gfx {
namespace {

constexpr int32_t kLargestBlur = 100;

std::vector<PointF> ToPointsF(std::span<const Point> points, float shift) {
  std::vector<PointF> result;
  for (const Point point : points) result.push_back({ToPointF(point).X + shift, ToPointF(point).Y + shift});
  return result;
}

Pixel GradientAt(const RadialGradient& gradient, Point pixel) {
  if (gradient.Radius <= 0) return Premultiply(gradient.Inner);
  const PointF offset = ToPointF({pixel.X - gradient.Center.X, pixel.Y - gradient.Center.Y});
  const float dx = offset.X + 0.5f;
  const float dy = offset.Y + 0.5f;
  const float part = std::min(std::sqrt(dx * dx + dy * dy) / static_cast<float>(gradient.Radius), 1.0f);
  const auto outer = static_cast<uint8_t>(part * kFullAlpha + 0.5f);
  return ScalePixel(Premultiply(gradient.Inner), kFullAlpha - outer) +
         ScalePixel(Premultiply(gradient.Outer), outer);
}

Path TextPath(std::u16string_view text, Point baseline, const Typeface& face, int32_t size, TextPen pen) {
  Path path;
  while (!text.empty()) {
    const char32_t code_point = TakeCodePoint(text);
    const Fixed x = pen.Place(face.Spacing(code_point, size));
    face.Glyphs().AddToPath(path, code_point, size,
                            ToPointF({baseline.X + static_cast<int32_t>(x / kFixedOne), baseline.Y}));
  }
  return path;
}

}  // namespace

void Canvas::Save() {
  saved_.push_back(state_);
}

void Canvas::Restore() {
  if (saved_.empty()) return;
  state_ = std::move(saved_.back());
  saved_.pop_back();
}

void Canvas::Translate(int32_t dx, int32_t dy) {
  state_.Matrix = state_.Matrix * Transform::Translation(static_cast<float>(dx), static_cast<float>(dy));
}

void Canvas::Scale(float x, float y) {
  state_.Matrix = state_.Matrix * Transform::Scaling(x, y);
}

void Canvas::Rotate(float degrees, Point pivot) {
  state_.Matrix = state_.Matrix * Transform::Rotation(degrees, pivot);
}

void Canvas::ClipRect(const Rect& rect) {
  if (rect.IsEmpty() || !state_.Matrix.IsUpright()) return ClipPath(Path().AddRoundRect(rect, 0));
  state_.Clip = state_.Clip.Intersection(state_.Matrix.MapBounds(rect));
}

void Canvas::ClipPolygon(std::span<const Point> corners) {
  ClipPath(Path().AddPolygon(ToPointsF(corners, 0)));
}

void Canvas::ClipPath(const Path& path) {
  state_.Clip = state_.Clip.Intersection(path.Bounds(state_.Matrix));
  auto mask = std::make_shared<Mask>(path, state_.Matrix, state_.Clip);
  if (state_.ClipMask) mask->Intersect(*state_.ClipMask);
  state_.ClipMask = std::move(mask);
}

Target Canvas::ClippedTarget() {
  return {bitmap_, state_.Clip, state_.ClipMask.get()};
}

void Canvas::FillPath(const Path& path, Color color) {
  const Target target = ClippedTarget();
  const Pixel pixel = Premultiply(color);
  if (pixel == 0) return;
  path.Rasterize(state_.Matrix, state_.Clip, [&](int32_t x, int32_t y, int32_t count, uint8_t coverage) {
    target.FillRect({x, y, count, 1}, ScalePixel(pixel, coverage));
  });
}

void Canvas::FillBlurredPath(const Path& path, Blur blur, Color color) {
  blur.Radius = std::clamp(blur.Radius, 0, kLargestBlur);
  const Rect area =
      path.Bounds(state_.Matrix).Inset(-blur.Radius).Intersection(state_.Clip.Inset(-blur.Radius));
  Mask mask(path, state_.Matrix, area);
  mask.ApplyBlur(blur);
  ClippedTarget().FillMask(mask, {}, Premultiply(color));
}

void Canvas::Fill(Color color) {
  ClippedTarget().FillRect(state_.Clip, Premultiply(color));
}

void Canvas::FillRect(const Rect& rect, Color color) {
  FillRoundRect(rect, 0, color);
}

void Canvas::FillRect(const Rect& rect, const RadialGradient& gradient) {
  std::optional<Bitmap> shades = Bitmap::Create(rect.Width, rect.Height);
  if (!shades) return;
  for (int32_t y = 0; y < rect.Height; ++y) {
    for (int32_t x = 0; x < rect.Width; ++x)
      shades->Row(y)[x] = GradientAt(gradient, {rect.X + x, rect.Y + y});
  }
  DrawBitmap(*shades, rect);
}

void Canvas::FillRoundRect(const Rect& rect, int32_t radius, Color color) {
  const std::optional<Point> offset = state_.Matrix.AsOffset();
  if (radius > 0 || !offset) return FillPath(Path().AddRoundRect(rect, radius), color);
  ClippedTarget().FillRect(rect.Moved(offset->X, offset->Y), Premultiply(color));
}

void Canvas::StrokeRoundRect(const Rect& rect, int32_t radius, Color color) {
  Path ring;
  ring.AddRoundRect(rect, radius).AddRoundRect(rect.Inset(1), radius - 1, Path::Winding::CounterClockwise);
  FillPath(ring, color);
}

void Canvas::DrawShadow(const Rect& rect, int32_t radius, int32_t blur, Color color) {
  FillBlurredPath(Path().AddRoundRect(rect, radius), {blur, BlurStyle::Outer}, color);
}

void Canvas::DrawLine(Point from, Point to, int32_t width, Color color) {
  width = std::max(width, 1);
  if (from.Y == to.Y) {
    FillRect({std::min(from.X, to.X), from.Y - width / 2, std::abs(to.X - from.X), width}, color);
  } else if (from.X == to.X) {
    FillRect({from.X - width / 2, std::min(from.Y, to.Y), width, std::abs(to.Y - from.Y)}, color);
  } else {
    DrawPolyline(std::array{from, to}, width, color);
  }
}

void Canvas::DrawPolyline(std::span<const Point> points, int32_t width, Color color) {
  width = std::max(width, 1);
  // A line of odd width runs through the centres of pixels, so that its level parts are sharp.
  FillPath(Path().AddStroke(ToPointsF(points, width % 2 != 0 ? 0.5f : 0), width), color);
}

void Canvas::DrawBitmap(const Bitmap& bitmap, Point position, const Paint& paint) {
  DrawBitmap(bitmap, bitmap.Bounds(), bitmap.Bounds().Moved(position.X, position.Y), paint);
}

void Canvas::DrawBitmap(const Bitmap& bitmap, const Rect& destination, const Paint& paint) {
  DrawBitmap(bitmap, bitmap.Bounds(), destination, paint);
}

void Canvas::DrawBitmap(const Bitmap& bitmap, const Rect& source, const Rect& destination,
                        const Paint& paint) {
  const Rect part = source.Intersection(bitmap.Bounds());
  if (part.IsEmpty() || destination.IsEmpty() || paint.Alpha == 0) return;
  const PointF from = ToPointF({source.X, source.Y});
  const PointF to = ToPointF({destination.X, destination.Y});
  const float x_scale = static_cast<float>(destination.Width) / static_cast<float>(source.Width);
  const float y_scale = static_cast<float>(destination.Height) / static_cast<float>(source.Height);
  const Transform matrix =
      state_.Matrix * Transform{x_scale, 0, to.X - from.X * x_scale, 0, y_scale, to.Y - from.Y * y_scale};
  if (const std::optional<Point> offset = matrix.AsOffset()) {
    ClippedTarget().Draw(bitmap, part, Point{part.X + offset->X, part.Y + offset->Y}, paint);
  } else {
    ClippedTarget().Draw(bitmap, part, matrix, paint);
  }
}

void Canvas::DrawText(std::u16string_view text, Point baseline, const Typeface& face, int32_t size,
                      Color color, Blur blur, TextPen pen) {
  if (blur.Radius > 0) return FillBlurredPath(TextPath(text, baseline, face, size, pen), blur, color);
  const std::optional<Point> offset = state_.Matrix.AsOffset();
  if (!offset) return FillPath(TextPath(text, baseline, face, size, pen), color);

  const Target target = ClippedTarget();
  const Pixel pixel = Premultiply(color);
  const Point origin{baseline.X + offset->X, baseline.Y + offset->Y};
  // No glyph reaches back by more than its size.
  const Fixed end = (state_.Clip.Right() - origin.X + std::max(size, Typeface::kDefaultSize)) * kFixedOne;
  GlyphCache& glyphs = face.Glyphs();
  while (!text.empty() && pen.Position() < end) {
    const GlyphCache::Rendered& glyph = glyphs.At(TakeCodePoint(text), size);
    const Fixed x = pen.Place(glyph.Spacing);
    target.FillMask(glyph.Coverage, {origin.X + static_cast<int32_t>(x / kFixedOne), origin.Y}, pixel);
  }
}

}  // namespace gfx
