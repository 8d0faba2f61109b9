/*
 * Samples a picture through an inverse transform, blending the four pixels around each position.
 * Positions are 64-bit fixed point with 20 fraction bits: the constructor converts the transform
 * once, and Sample then walks a row by adding a constant step. Inside the source it reads the
 * picture directly; near or beyond the edge each neighbour goes through PixelNearEdge.
 */
#include "platform/gfx/raster/sampler.h"

#include "platform/gfx/raster/lanes.h"

namespace gfx {
namespace {

using namespace lanes;

constexpr int kFractionBits = 20;
constexpr int kWeightBits = 8;
constexpr int kWholeWeight = 1 << kWeightBits;

// The clamp bounds the result to 2^44, which leaves room in 64 bits for the steps to be multiplied
// by coordinates.
int64_t ToFixed(float value) {
  constexpr float kFarAway = 1 << 24;
  return static_cast<int64_t>(std::clamp(value, -kFarAway, kFarAway) * (1 << kFractionBits));
}

inline __m128i Mix(__m128i from, __m128i to, int64_t position) {
  // The weight is the top 8 of the 20 fraction bits, 0 to 255.
  const auto weight = static_cast<int16_t>(position >> (kFractionBits - kWeightBits) & (kWholeWeight - 1));
  // The sum fits 16 bits, so the wrapped product of a negative difference does no harm.
  const __m128i change = _mm_mullo_epi16(_mm_sub_epi16(to, from), _mm_set1_epi16(weight));
  // From 200 to 100 at weight 128 is 51200 - 12800 = 38400, which shifts down to 150. The shift
  // must be unsigned, since such sums pass 32767.
  return _mm_srli_epi16(_mm_add_epi16(_mm_slli_epi16(from, kWeightBits), change), kWeightBits);
}

// `upper` and `lower` point at two pixels each.
inline Pixel Interpolate(const Pixel* upper, const Pixel* lower, int64_t x, int64_t y) {
  const auto pair = [](const Pixel* pixels) { return WidenLow(_mm_loadu_si64(pixels)); };
  // Rows are mixed first, both columns at once; the right column is then moved to the low half and
  // mixed with the left.
  const __m128i columns = Mix(pair(upper), pair(lower), y);
  return NarrowFirst(Mix(columns, _mm_unpackhi_epi64(columns, columns), x));
}

}  // namespace

Sampler::Sampler(const Bitmap& picture, const Rect& source, const Transform& inverse)
    : picture_(picture),
      source_(source),
      hard_edges_(inverse.IsUpright()),
      column_step_{ToFixed(inverse.Xx), ToFixed(inverse.Yx)},
      row_step_{ToFixed(inverse.Xy), ToFixed(inverse.Yy)} {
  // Both pictures have their colours at the centres of their pixels. The bias rounds the weights.
  constexpr float kCenter = 0.5f;
  constexpr float kBias = kCenter / kWholeWeight;
  // Under an identity transform the origin is just the bias, 1/512 of a pixel, whose weight is 0,
  // so pixels are copied exactly. The bias also keeps a tiny negative error from selecting the
  // pixel before.
  const PointF first = inverse.Map({kCenter, kCenter});
  origin_ = {ToFixed(first.X - kCenter + kBias), ToFixed(first.Y - kCenter + kBias)};
}

// Outside the source, hard edges repeat the nearest pixel, while other edges blend into
// transparency. The source must not be empty, or the clamp bounds would cross.
Pixel Sampler::PixelNearEdge(int64_t x, int64_t y) const {
  const auto column = static_cast<int32_t>(std::clamp<int64_t>(x, source_.X, source_.Right() - 1));
  const auto row = static_cast<int32_t>(std::clamp<int64_t>(y, source_.Y, source_.Bottom() - 1));
  return hard_edges_ || (column == x && row == y) ? picture_.Row(row)[column] : 0;
}

void Sampler::Sample(Point start, std::span<Pixel> row) const {
  // Computed from `start` by exact integer arithmetic, so a row sampled in pieces gets the same
  // positions as a whole one.
  Position at{origin_.X + start.X * column_step_.X + start.Y * row_step_.X,
              origin_.Y + start.X * column_step_.Y + start.Y * row_step_.Y};
  // The pixels that have a neighbour to the right and below.
  const Rect inner{source_.X, source_.Y, source_.Width - 1, source_.Height - 1};
  const Pixel* pixels = picture_.Row(0);
  const int64_t width = picture_.Width();
  const Position step = column_step_;
  for (Pixel& pixel : row) {
    // The shift rounds down, also below zero: -0.25 gives pixel -1 with a fraction of 0.75, as Mix
    // expects.
    const int64_t x = at.X >> kFractionBits;
    const int64_t y = at.Y >> kFractionBits;
    if (x >= inner.X && x < inner.Right() && y >= inner.Y && y < inner.Bottom()) {
      // Stepping by the width requires the picture's rows to lie in memory without gaps.
      const Pixel* upper = pixels + y * width + x;
      pixel = Interpolate(upper, upper + width, at.X, at.Y);
    } else {
      // Each neighbour is tested by itself, as some of the four may lie inside the source and
      // others outside.
      const Pixel upper[] = {PixelNearEdge(x, y), PixelNearEdge(x + 1, y)};
      const Pixel lower[] = {PixelNearEdge(x, y + 1), PixelNearEdge(x + 1, y + 1)};
      pixel = Interpolate(upper, lower, at.X, at.Y);
    }
    at = {at.X + step.X, at.Y + step.Y};
  }
}

}  // namespace gfx
