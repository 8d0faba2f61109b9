// Points, rectangles and colours of the 2D kit. Coordinates are pixels, from the top left corner.
#pragma once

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

  constexpr bool operator==(const Rect&) const = default;

  // The first column and the first row outside.
  constexpr int32_t Right() const { return X + Width; }
  constexpr int32_t Bottom() const { return Y + Height; }

  constexpr bool IsEmpty() const { return Width <= 0 || Height <= 0; }
  constexpr bool Contains(Point point) const {
    return point.X >= X && point.X < Right() && point.Y >= Y && point.Y < Bottom();
  }
  constexpr Rect Inset(int32_t amount) const {
    return {X + amount, Y + amount, Width - 2 * amount, Height - 2 * amount};
  }
};

}  // namespace gfx
