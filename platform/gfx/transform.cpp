#include "platform/gfx/transform.h"

#include <cmath>
#include <numbers>

namespace gfx {
namespace {

// Far outside any bitmap, yet safe to add and subtract.
constexpr float kFarAway = 1 << 24;
// Rounding errors of a turn by a right angle must not add a row of pixels.
constexpr float kSlack = 1.0f / 256;

int32_t Floor(float value) {
  if (!(value > -kFarAway)) return static_cast<int32_t>(-kFarAway);
  const auto whole = static_cast<int32_t>(std::min(value, kFarAway));
  return static_cast<float>(whole) > value ? whole - 1 : whole;
}

}  // namespace

Transform Transform::Rotation(float degrees, Point pivot) {
  const double radians = degrees * std::numbers::pi / 180;
  const auto sine = static_cast<float>(std::sin(radians));
  const auto cosine = static_cast<float>(std::cos(radians));
  const PointF center = ToPointF(pivot);
  return Translation(center.X, center.Y) * Transform{cosine, -sine, 0, sine, cosine, 0} *
         Translation(-center.X, -center.Y);
}

Transform Transform::operator*(const Transform& first) const {
  const PointF origin = Map({first.Dx, first.Dy});
  return {Xx * first.Xx + Xy * first.Yx, Xx * first.Xy + Xy * first.Yy, origin.X,
          Yx * first.Xx + Yy * first.Yx, Yx * first.Xy + Yy * first.Yy, origin.Y};
}

std::optional<Transform> Transform::Inverse() const {
  constexpr float kLeastArea = 1e-9f;
  const float area = Xx * Yy - Xy * Yx;
  if (!(std::abs(area) > kLeastArea)) return std::nullopt;
  return Transform{Yy / area, -Xy / area, 0, -Yx / area, Xx / area, 0} * Translation(-Dx, -Dy);
}

Rect Transform::MapBounds(const Rect& rect) const {
  const std::array<PointF, 4> corners = CornersOf(rect);
  return MapBounds(corners);
}

Rect Transform::MapBounds(std::span<const PointF> points) const {
  if (points.empty()) return {};
  PointF least = Map(points[0]);
  PointF most = least;
  for (const PointF point : points) {
    const PointF mapped = Map(point);
    least = {std::min(least.X, mapped.X), std::min(least.Y, mapped.Y)};
    most = {std::max(most.X, mapped.X), std::max(most.Y, mapped.Y)};
  }
  return Rect::FromEdges(Floor(least.X + kSlack), Floor(least.Y + kSlack), -Floor(kSlack - most.X),
                         -Floor(kSlack - most.Y));
}

std::optional<Point> Transform::AsOffset() const {
  if (Xx != 1 || Yy != 1 || !IsUpright()) return std::nullopt;
  const Point offset{Floor(Dx), Floor(Dy)};
  if (static_cast<float>(offset.X) != Dx || static_cast<float>(offset.Y) != Dy) return std::nullopt;
  return offset;
}

std::array<PointF, 4> CornersOf(const Rect& rect) {
  return {ToPointF({rect.X, rect.Y}), ToPointF({rect.Right(), rect.Y}),
          ToPointF({rect.Right(), rect.Bottom()}), ToPointF({rect.X, rect.Bottom()})};
}

Rect RotatedBounds(const Rect& rect, float degrees, Point pivot) {
  return Transform::Rotation(degrees, pivot).MapBounds(rect);
}

}  // namespace gfx
