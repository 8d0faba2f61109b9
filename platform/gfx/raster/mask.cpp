/*
 * Turns a path's spans into one byte of coverage per pixel, multiplies masks together and blurs
 * them. A blur works on a copy, because its style needs the sharp coverage again at the end.
 */
#include "platform/gfx/raster/mask.h"

#include "platform/gfx/raster/blend.h"

namespace gfx {
namespace {

// Averages each value with `radius` neighbours on either side in its row, and swaps rows and columns, so
// that a second call does the other direction.
void BlurRowsAndTranspose(const uint8_t* from, uint8_t* to, int32_t width, int32_t height, int32_t radius) {
  constexpr int kFractionBits = 16;
  // A 16-bit fraction stands in for the division: radius 1 gives 21845, and three values of 255
  // still average to 255.
  const uint32_t share = (1u << kFractionBits) / static_cast<uint32_t>(2 * radius + 1);
  for (int32_t y = 0; y < height; ++y, from += width) {
    uint32_t sum = 0;
    for (int32_t x = 0; x < std::min(radius, width); ++x) sum += from[x];
    for (int32_t x = 0; x < width; ++x) {
      // The window spans x - radius to x + radius. Values beyond the row's ends count as zero
      // while the divisor stays the same, so coverage fades there.
      if (x + radius < width) sum += from[x + radius];
      to[x * height + y] = static_cast<uint8_t>((sum * share + (1u << (kFractionBits - 1))) >> kFractionBits);
      if (x >= radius) sum -= from[x - radius];
    }
  }
}

// `outside` exceeds neither 255 - sharp nor blurred, so no result leaves a byte. Sharp 51 and
// blurred 100 make it 80: Solid gives 131, Outer 80, Inner 20.
uint8_t Combine(BlurStyle style, uint8_t sharp, uint8_t blurred) {
  const uint8_t outside = ScaleByte(blurred, kFullAlpha - sharp);
  switch (style) {
    case BlurStyle::Solid:
      return sharp + outside;
    case BlurStyle::Outer:
      return outside;
    case BlurStyle::Inner:
      return blurred - outside;
    default:
      return blurred;
  }
}

}  // namespace

Mask::Mask(const Path& path, const Transform& matrix, const Rect& area)
    : area_(area), coverage_(static_cast<size_t>(area.Width * area.Height)) {
  // The spans are clipped to the area, which keeps the index in range. Pixels without a span stay
  // 0.
  path.Rasterize(matrix, area, [this](int32_t x, int32_t y, int32_t count, uint8_t coverage) {
    std::fill_n(coverage_.data() + IndexOf(x, y), count, coverage);
  });
}

void Mask::Intersect(const Mask& other) {
  uint8_t* own = coverage_.data();
  for (int32_t y = area_.Y; y < area_.Bottom(); ++y) {
    const uint8_t* row = other.At(area_.X, y);
    for (int32_t x = 0; x < area_.Width; ++x, ++own) *own = ScaleByte(*own, row[x]);
  }
}

void Mask::ApplyBlur(Blur blur) {
  std::vector<uint8_t> blurred = coverage_;
  std::vector<uint8_t> transposed(coverage_.size());
  // Two box blurs in a row come close enough to a bell curve.
  for (const int32_t radius : {blur.Radius / 2, blur.Radius - blur.Radius / 2}) {
    // The two radii add up to the whole, as 2 and 3 do for 5, so coverage spreads exactly that
    // far. The second call takes width and height swapped and restores the row layout.
    BlurRowsAndTranspose(blurred.data(), transposed.data(), area_.Width, area_.Height, radius);
    BlurRowsAndTranspose(transposed.data(), blurred.data(), area_.Height, area_.Width, radius);
  }
  std::ranges::transform(coverage_, blurred, coverage_.begin(),
                         [&](uint8_t sharp, uint8_t soft) { return Combine(blur.Style, sharp, soft); });
}

}  // namespace gfx
