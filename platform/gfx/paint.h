// The ways in which a canvas can colour what it draws, beyond one plain colour.
#pragma once

#include <array>

#include "platform/gfx/geometry.h"

namespace gfx {

// Four rows, which give red, green, blue and alpha. Each holds the factors of the old red, green, blue and
// alpha (0 to 255, not premultiplied) and then a constant.
using ColorMatrix = std::array<float, 20>;

// How a bitmap is drawn.
struct Paint {
  uint8_t Alpha = 255;
  const ColorMatrix* Filter = nullptr;
};

struct RadialGradient {
  Point Center;
  int32_t Radius;
  Color Inner;
  Color Outer;  // at the radius and beyond
};

enum class BlurStyle : uint8_t {
  Normal,  // blurred inside and outside
  Solid,   // the sharp shape on its blur
  Outer,   // only the blur outside the shape
  Inner,   // only the blur inside the shape
};

struct Blur {
  int32_t Radius = 0;  // how many pixels the edge spreads each way; 0 or less leaves it sharp
  BlurStyle Style = BlurStyle::Normal;
};

}  // namespace gfx
