// Draws shapes, bitmaps and text into a bitmap, through a transformation and a clip.
#pragma once

#include <span>
#include <string_view>

#include "platform/gfx/geometry.h"

namespace gfx {

class Bitmap;
class Typeface;

struct RadialGradient {
  Point Center;
  int32_t Radius;
  Color Inner;
  Color Outer;  // at the radius and beyond
};

class Canvas {
 public:
  explicit Canvas(Bitmap& target);

  // The transformation and the clip.
  void Save();
  void Restore();
  void Rotate(float degrees, Point pivot);  // clockwise
  void ClipPolygon(std::span<const Point> corners);

  // A radius of 0 or less gives square corners.
  void FillRect(const Rect& rect, Color color);
  void FillRect(const Rect& rect, const RadialGradient& gradient);
  void FillRoundRect(const Rect& rect, int32_t radius, Color color);
  // One pixel wide, on the rectangle's outermost pixels.
  void StrokeRoundRect(const Rect& rect, int32_t radius, Color color);
  // The blur of the shape, shown only outside it.
  void DrawShadow(const Rect& rect, int32_t radius, int32_t blur, Color color);

  // Anti-aliased, with butt ends.
  void DrawLine(Point from, Point to, int32_t width, Color color);
  void DrawPolyline(std::span<const Point> points, int32_t width, Color color);

  // The whole bitmap, stretched over `destination`.
  void DrawBitmap(const Bitmap& bitmap, const Rect& destination);
  void DrawText(std::u16string_view text, Point baseline, const Typeface& face, int32_t size, Color color);
};

}  // namespace gfx
