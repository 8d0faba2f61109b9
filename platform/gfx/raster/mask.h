// How much of each pixel of an area a shape covers, from 0 to 255: a glyph, a clip or a shadow.
#pragma once

#include <vector>

#include "platform/gfx/paint.h"
#include "platform/gfx/raster/path.h"

namespace gfx {

class Mask {
 public:
  Mask() = default;
  // The part of the path that lies in `area`.
  Mask(const Path& path, const Transform& matrix, const Rect& area);
  // A copy of coverage made earlier, Width times Height bytes in rows.
  Mask(const Rect& area, std::span<const uint8_t> coverage)
      : area_(area), coverage_(coverage.begin(), coverage.end()) {}

  const Rect& Area() const { return area_; }
  std::span<uint8_t> Coverage() { return coverage_; }
  // The row from this pixel on, which must lie in the area.
  const uint8_t* At(int32_t x, int32_t y) const { return coverage_.data() + IndexOf(x, y); }

  // `other` covers at least this mask's area.
  void Intersect(const Mask& other);
  // The area must leave room for the radius around the shape.
  void ApplyBlur(Blur blur);

 private:
  size_t IndexOf(int32_t x, int32_t y) const {
    return static_cast<size_t>(y - area_.Y) * static_cast<size_t>(area_.Width) +
           static_cast<size_t>(x - area_.X);
  }

  Rect area_;
  std::vector<uint8_t> coverage_;
};

}  // namespace gfx
