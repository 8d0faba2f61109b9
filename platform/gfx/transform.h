// The affine transformation from a canvas's coordinates to the pixels of its bitmap.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "platform/gfx/geometry.h"

namespace gfx {

struct PointF {
  float X = 0;
  float Y = 0;
};

constexpr PointF ToPointF(Point point) {
  return {static_cast<float>(point.X), static_cast<float>(point.Y)};
}

// Clockwise from the top left.
std::array<PointF, 4> CornersOf(const Rect& rect);

// x' = Xx * x + Xy * y + Dx and y' = Yx * x + Yy * y + Dy.
struct Transform {
  float Xx = 1, Xy = 0, Dx = 0;
  float Yx = 0, Yy = 1, Dy = 0;

  static Transform Translation(float dx, float dy) { return {1, 0, dx, 0, 1, dy}; }
  static Transform Scaling(float x, float y) { return {x, 0, 0, 0, y, 0}; }
  static Transform Rotation(float degrees, Point pivot);  // clockwise

  // The right-hand side is applied first.
  Transform operator*(const Transform& first) const;
  std::optional<Transform> Inverse() const;

  PointF Map(PointF point) const {
    return {Xx * point.X + Xy * point.Y + Dx, Yx * point.X + Yy * point.Y + Dy};
  }
  // The whole pixels around the mapped shape.
  Rect MapBounds(const Rect& rect) const;
  Rect MapBounds(std::span<const PointF> points) const;

  bool IsUpright() const { return Xy == 0 && Yx == 0; }

  // The offset, when this only moves by whole pixels: the case that all fast paths are for.
  std::optional<Point> AsOffset() const;
};

}  // namespace gfx
