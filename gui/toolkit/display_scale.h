// The size of the screen, and the factors that take the 1024 x 768 design to it. The front end sets them when
// it chooses the graphics mode.
#pragma once

#include <cstdint>

inline int32_t gScreenWidth = 1024;
inline int32_t gScreenHeight = 768;
inline float gScaleX = 1.0f;
inline float gScaleY = 1.0f;

inline int32_t ScaleX(int32_t design_pixels) {
  return static_cast<int32_t>(static_cast<float>(design_pixels) * gScaleX);
}

inline int32_t ScaleY(int32_t design_pixels) {
  return static_cast<int32_t>(static_cast<float>(design_pixels) * gScaleY);
}
