/*
 * Collects contours as points, FreeType tags and contour ends, and has FreeType turn them into
 * spans of coverage. Polygons, round rectangles, strokes and foreign outlines all end up in the
 * same three arrays, in pixels. Only Rasterize applies the matrix and converts to FreeType's
 * units, so one path can be drawn under several transforms. Strokes make an extra trip: FreeType
 * computes their outline, which is then added like any other.
 */
#include "platform/gfx/raster/path.h"

#include <freetype/ftoutln.h>
#include <freetype/ftstroke.h>

#include "platform/gfx/raster/freetype.h"
#include "platform/support/scope.h"

namespace gfx {
namespace {

// FreeType counts in 26.6 fixed point, and its spans in 16 bits.
constexpr float kUnitsPerPixel = 64;
constexpr float kFarthestPixel = INT16_MAX;

// Rounds to the nearest unit, so 1.5 pixels become 96. The comparison is false for a NaN, which
// therefore lands on the lower bound instead of reaching the integer conversion.
FT_Pos ToUnits(float pixels) {
  const float bounded = pixels > -kFarthestPixel ? std::min(pixels, kFarthestPixel) : -kFarthestPixel;
  return static_cast<FT_Pos>(bounded * kUnitsPerPixel + (bounded < 0 ? -0.5f : 0.5f));
}

FT_Vector ToVector(PointF point) {
  return {ToUnits(point.X), ToUnits(point.Y)};
}

PointF Between(PointF from, PointF to, float part) {
  return {from.X + (to.X - from.X) * part, from.Y + (to.Y - from.Y) * part};
}

// FreeType calls this with a batch of spans of one row; `handler` is the pointer that Rasterize
// stored in `user`.
void ForwardSpans(int y, int count, const FT_Span* spans, void* handler) {
  for (const FT_Span& span : std::span(spans, static_cast<size_t>(count)))
    (*static_cast<Path::SpanHandler*>(handler))(span.x, y, span.len, span.coverage);
}

}  // namespace

// Points and tags grow together, so that one index serves both.
void Path::Add(PointF point, char tag) {
  points_.push_back(point);
  tags_.push_back(tag);
}

// Needs at least one point added since the last contour. An index too large for 16 bits is never
// used, since Rasterize refuses paths of more than 32767 points.
void Path::CloseContour() {
  ends_.push_back(static_cast<int16_t>(points_.size() - 1));
}

Path& Path::AddPolygon(std::span<const PointF> corners) {
  for (const PointF corner : corners) Add(corner, FT_CURVE_TAG_ON);
  // Without corners there is no new point for the contour to end on.
  if (!corners.empty()) CloseContour();
  return *this;
}

Path& Path::AddRoundRect(const Rect& rect, int32_t radius, Winding winding) {
  if (rect.IsEmpty()) return *this;
  std::array<PointF, 4> corners = CornersOf(rect);
  // The reversed order makes the windings cancel to zero inside an enclosing clockwise contour,
  // which leaves a hole.
  if (winding == Winding::CounterClockwise) std::ranges::reverse(corners);
  if (radius <= 0) return AddPolygon(corners);

  // How far a control point lies toward the corner, for a cubic curve to pass for a quarter circle.
  constexpr float kCircleHandle = 0.5522847f;
  // The radius is held to half the shorter side, so that neighbouring arcs at most touch: a 40 by
  // 10 rectangle with radius 8 gets 5.
  const float reach = static_cast<float>(std::min({2 * radius, rect.Width, rect.Height})) / 2;
  const auto toward = [reach](PointF corner, PointF next) {
    // One of the two differences is zero along an upright side, so their sum is the side's length.
    return Between(corner, next, reach / (std::abs(next.X - corner.X) + std::abs(next.Y - corner.Y)));
  };
  // Each corner is one cubic curve from the side before it to the side after it. The straight
  // sides need no points of their own, as an end and the next start are joined by a line.
  for (size_t i = 0; i < corners.size(); ++i) {
    const PointF start = toward(corners[i], corners[(i + corners.size() - 1) % corners.size()]);
    const PointF end = toward(corners[i], corners[(i + 1) % corners.size()]);
    Add(start, FT_CURVE_TAG_ON);
    Add(Between(start, corners[i], kCircleHandle), FT_CURVE_TAG_CUBIC);
    Add(Between(end, corners[i], kCircleHandle), FT_CURVE_TAG_CUBIC);
    Add(end, FT_CURVE_TAG_ON);
  }
  CloseContour();
  return *this;
}

Path& Path::AddStroke(std::span<const PointF> points, int32_t width) {
  const auto differ = [](PointF a, PointF b) { return a.X != b.X || a.Y != b.Y; };
  // Stops unless two neighbouring points differ, since a line without length has no direction.
  // This also covers an empty span, so points[0] exists below.
  if (std::ranges::adjacent_find(points, differ) == points.end()) return *this;

  const FT_Library library = FreeTypeLibrary();
  FT_Stroker stroker = nullptr;
  if (FT_Stroker_New(library, &stroker) != 0) return *this;
  const ScopeExit free_stroker([&] { FT_Stroker_Done(stroker); });
  // The stroker takes the distance from the line to its edge, hence half the width: 3 pixels
  // become 96 units.
  FT_Stroker_Set(stroker, ToUnits(static_cast<float>(width) / 2), FT_STROKER_LINECAP_BUTT,
                 FT_STROKER_LINEJOIN_ROUND, 0);
  FT_Vector point = ToVector(points[0]);
  // `true` leaves the line open, so it gets two ends instead of being joined into a loop.
  FT_Error error = FT_Stroker_BeginSubPath(stroker, &point, true);
  for (size_t i = 1; i < points.size() && error == 0; ++i) {
    point = ToVector(points[i]);
    error = FT_Stroker_LineTo(stroker, &point);
  }

  FT_UInt point_count = 0;
  FT_UInt contour_count = 0;
  FT_Outline outline;
  // The counts are known only once the line has ended, and they size the outline that receives the
  // export. On failure the path stays as it was.
  if (error != 0 || FT_Stroker_EndSubPath(stroker) != 0 ||
      FT_Stroker_GetCounts(stroker, &point_count, &contour_count) != 0 ||
      FT_Outline_New(library, point_count, static_cast<FT_Int>(contour_count), &outline) != 0) {
    return *this;
  }
  // The export appends.
  outline.n_points = outline.n_contours = 0;
  FT_Stroker_Export(stroker, &outline);
  AddOutline(outline,
             [](PointF units) { return PointF{units.X / kUnitsPerPixel, units.Y / kUnitsPerPixel}; });
  // AddOutline has copied the points, so the outline can go.
  FT_Outline_Done(library, &outline);
  return *this;
}

Path& Path::AddOutline(const FT_Outline& outline, const std::function<PointF(PointF)>& place) {
  for (int contour = 0, i = 0; contour < outline.n_contours; ++contour) {
    // The ends are inclusive indices into one shared array, so `i` runs on from contour to
    // contour.
    for (; i <= outline.contours[contour]; ++i) {
      const PointF units{static_cast<float>(outline.points[i].x), static_cast<float>(outline.points[i].y)};
      // The macro keeps the bits that tell the kind of point and drops FreeType's other flags.
      Add(place(units), FT_CURVE_TAG(outline.tags[i]));
    }
    CloseContour();
  }
  return *this;
}

void Path::Rasterize(const Transform& matrix, const Rect& clip, SpanHandler handler) const {
  const Rect area = Bounds(matrix).Intersection(clip);
  // The outline's counts and contour ends are 16 bits wide, so a longer path draws nothing.
  if (area.IsEmpty() || points_.size() > INT16_MAX) return;
  std::vector<FT_Vector> mapped(points_.size());
  std::ranges::transform(points_, mapped.begin(), [&](PointF point) { return ToVector(matrix.Map(point)); });

  // FreeType only reads the outline.
  FT_Outline outline{.n_contours = static_cast<int16_t>(ends_.size()),
                     .n_points = static_cast<int16_t>(mapped.size()),
                     .points = mapped.data(),
                     .tags = const_cast<char*>(tags_.data()),
                     .contours = const_cast<int16_t*>(ends_.data())};
  // In direct mode FreeType hands spans to the callback instead of filling a bitmap. The clip box
  // is what keeps them inside `clip`, on which handlers that write to memory rely.
  FT_Raster_Params parameters{.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP,
                              .gray_spans = ForwardSpans,
                              .user = &handler,
                              .clip_box = {area.X, area.Y, area.Right(), area.Bottom()}};
  FT_Outline_Render(FreeTypeLibrary(), &outline, &parameters);
}

}  // namespace gfx
