// Points, rectangles and colours of the 2D kit. Coordinates are pixels, from the top left corner.
#pragma once

#include <algorithm>
#include <cstdint>

namespace gfx {

// 0xAARRGGBB, not premultiplied.
using Color = uint32_t;

struct Point {
  int32_t X = 0;
  int32_t Y = 0;

  constexpr bool operator==(const Point&) const = default;
};

struct Rect {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Width = 0;
  int32_t Height = 0;

  static constexpr Rect FromEdges(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return {left, top, right - left, bottom - top};
  }

  constexpr bool operator==(const Rect&) const = default;

  // The first column and the first row outside.
  constexpr int32_t Right() const { return X + Width; }
  constexpr int32_t Bottom() const { return Y + Height; }

  constexpr bool IsEmpty() const { return Width <= 0 || Height <= 0; }
  constexpr bool Contains(Point point) const {
    return point.X >= X && point.X < Right() && point.Y >= Y && point.Y < Bottom();
  }
  constexpr bool Contains(const Rect& other) const {
    return other.X >= X && other.Right() <= Right() && other.Y >= Y && other.Bottom() <= Bottom();
  }
  // Touching edges do not count.
  constexpr bool Intersects(const Rect& other) const { return !Intersection(other).IsEmpty(); }

  // A negative amount grows the rectangle.
  constexpr Rect Inset(int32_t amount) const {
    return {X + amount, Y + amount, Width - 2 * amount, Height - 2 * amount};
  }
  constexpr Rect Moved(int32_t dx, int32_t dy) const { return {X + dx, Y + dy, Width, Height}; }

  // All zero when the two have no pixel in common.
  constexpr Rect Intersection(const Rect& other) const {
    const Rect common = FromEdges(std::max(X, other.X), std::max(Y, other.Y),
                                  std::min(Right(), other.Right()), std::min(Bottom(), other.Bottom()));
    return common.IsEmpty() ? Rect{} : common;
  }
  // The smallest rectangle around both; an empty one adds nothing.
  constexpr Rect Union(const Rect& other) const {
    if (IsEmpty() || other.IsEmpty()) return IsEmpty() ? other : *this;
    return FromEdges(std::min(X, other.X), std::min(Y, other.Y), std::max(Right(), other.Right()),
                     std::max(Bottom(), other.Bottom()));
  }
};

// The whole pixels around a rectangle that is turned clockwise about the pivot.
Rect RotatedBounds(const Rect& rect, float degrees, Point pivot);

}  // namespace gfx
