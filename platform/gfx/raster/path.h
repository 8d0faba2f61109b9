// Outlines of straight and curved pieces, filled by the non-zero winding rule.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "platform/gfx/transform.h"

struct FT_Outline_;

namespace gfx {

class Path {
 public:
  // Receives a run of pixels in one row that the path covers alike, from 1 to 255.
  using SpanHandler = std::function<void(int32_t x, int32_t y, int32_t count, uint8_t coverage)>;

  // A ring is a clockwise contour around a counter-clockwise one.
  enum class Winding { Clockwise, CounterClockwise };

  Path& AddPolygon(std::span<const PointF> corners);
  Path& AddRoundRect(const Rect& rect, int32_t radius, Winding winding = Winding::Clockwise);
  // The line through the points, with butt ends and round joins.
  Path& AddStroke(std::span<const PointF> points, int32_t width);
  // `place` receives the outline's own units.
  Path& AddOutline(const FT_Outline_& outline, const std::function<PointF(PointF)>& place);

  Rect Bounds(const Transform& matrix) const { return matrix.MapBounds(points_); }
  // The spans lie inside `clip`.
  void Rasterize(const Transform& matrix, const Rect& clip, SpanHandler handler) const;

 private:
  void Add(PointF point, char tag);
  void CloseContour();

  std::vector<PointF> points_;
  std::vector<char> tags_;     // FreeType's: on the curve, or a control point
  std::vector<int16_t> ends_;  // the last point of each contour
};

}  // namespace gfx
