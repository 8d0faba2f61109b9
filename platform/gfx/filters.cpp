/*
 * Blurs a bitmap in two passes of a running mean. Each pass averages along the rows and writes its
 * result transposed, so the second one works on the former columns and turns the picture upright
 * again. Because the sums slide along, the cost of a pixel does not depend on the width of the
 * blur.
 */
#include "platform/gfx/filters.h"

#include "platform/gfx/raster/blend.h"
#include "platform/gfx/raster/lanes.h"

namespace gfx {
namespace {

using namespace lanes;

constexpr int32_t kRadius = 10;
constexpr int32_t kTaps = 2 * kRadius + 1;

// Multiplying by this and dropping 16 bits divides any sum of 21 bytes exactly.
constexpr int16_t kReciprocal = 0x10000 / kTaps + 1;

// Blurs each row of `from` into a column of `to`. Four rows go at once, since their results are neighbours.
void BlurRowsAndTranspose(const Bitmap& from, Bitmap& to) {
  constexpr int32_t kRows = 4;
  const int32_t last = from.Width() - 1;
  const int32_t height = from.Height();
  for (int32_t y = 0; y < height; y += kRows) {
    // Past the bottom this repeats the last row, so a short final group still has four valid
    // pointers.
    const auto row = [&](int32_t i) { return from.Row(std::min(y + i, height - 1)); };
    const Pixel* rows[kRows] = {row(0), row(1), row(2), row(3)};
    const auto column = [&](int32_t x, int32_t first) {
      return WidenLow(_mm_unpacklo_epi32(LoadOne(rows[first][x]), LoadOne(rows[first + 1][x])));
    };
    __m128i upper = _mm_setzero_si128();
    __m128i lower = _mm_setzero_si128();
    for (int32_t x = -kRadius; x <= kRadius; ++x) {
      upper = _mm_add_epi16(upper, column(std::clamp(x, 0, last), 0));
      lower = _mm_add_epi16(lower, column(std::clamp(x, 0, last), 2));
    }
    Pixel* out = to.Row(0) + y;
    for (int32_t x = 0; x <= last; ++x) {
      const __m128i share = _mm_set1_epi16(kReciprocal);
      // The largest sum, 21 * 255 = 5355, fits in 16 bits, and 5355 * 3121 >> 16 gives 255 again.
      // Fractions are dropped.
      const __m128i means = _mm_packus_epi16(_mm_mulhi_epu16(upper, share), _mm_mulhi_epu16(lower, share));
      const __m128i opaque = _mm_or_si128(means, Repeat(kOpaqueBlack));
      if (y + kRows <= height) {
        StoreFour(out + x * height, opaque);
      } else {
        // Storing all four would spill into the next row of `to`, or past its end.
        Pixel rest[kRows];
        StoreFour(rest, opaque);
        std::copy_n(rest, height - y, out + x * height);
      }
      // Moves the window on to x + 1, clamped like the first sum: at x = 0 in a wide picture
      // column 11 enters, and column 0 leaves in place of column -10.
      const int32_t entering = std::min(x + kRadius + 1, last);
      const int32_t leaving = std::max(x - kRadius, 0);
      upper = _mm_add_epi16(upper, _mm_sub_epi16(column(entering, 0), column(leaving, 0)));
      lower = _mm_add_epi16(lower, _mm_sub_epi16(column(entering, 2), column(leaving, 2)));
    }
  }
}

}  // namespace

void BoxBlur21(Bitmap& bitmap) {
  std::optional<Bitmap> transposed = Bitmap::Create(bitmap.Height(), bitmap.Width());
  if (!transposed) return;
  BlurRowsAndTranspose(bitmap, *transposed);
  BlurRowsAndTranspose(*transposed, bitmap);
}

}  // namespace gfx
