#include "platform/gfx/decoders/jpeg_idct.h"

#include <emmintrin.h>

namespace gfx {
namespace {

// cos(k pi / 16) / 2, times 2^16. Each output is a dot product of one row of these with its inputs, which
// SSE2 takes two products at a time.
constexpr int kCosineBits = 16;
constexpr int16_t kC1 = 32138, kC2 = 30274, kC3 = 27246, kC4 = 23170, kC5 = 18205, kC6 = 12540, kC7 = 6393;

// The fraction bits that the first pass keeps for the second. Four leave room in 16 bits for the values
// of any block of 8-bit samples, with a good deal to spare for the ringing of coarse quantisation.
constexpr int kPassBits = 4;
constexpr int kFirstShift = kCosineBits - kPassBits;
constexpr int kSecondShift = kCosineBits + kPassBits;
constexpr int32_t kSampleMiddle = 128;

// The eight rows of a block, or of its transpose.
struct Rows {
  __m128i At[kJpegBlockSide];

  __m128i& operator[](size_t i) { return At[i]; }
  const __m128i& operator[](size_t i) const { return At[i]; }
};

// Multiplies pairs of interleaved values by (a, b) and adds each pair's products.
inline __m128i PairOf(int16_t a, int16_t b) {
  return _mm_set1_epi32(static_cast<int32_t>(static_cast<uint16_t>(a) | static_cast<uint32_t>(b) << 16));
}

// The products of four columns at a time, in 32 bits.
struct Sums {
  __m128i Low;
  __m128i High;

  Sums operator+(const Sums& other) const {
    return {_mm_add_epi32(Low, other.Low), _mm_add_epi32(High, other.High)};
  }
  Sums operator-(const Sums& other) const {
    return {_mm_sub_epi32(Low, other.Low), _mm_sub_epi32(High, other.High)};
  }
};

struct Interleaved {
  __m128i Low;
  __m128i High;

  Interleaved(__m128i a, __m128i b) : Low(_mm_unpacklo_epi16(a, b)), High(_mm_unpackhi_epi16(a, b)) {}

  Sums Times(int16_t a, int16_t b) const {
    const __m128i pair = PairOf(a, b);
    return {_mm_madd_epi16(Low, pair), _mm_madd_epi16(High, pair)};
  }
};

// `bias` holds the rounding, and anything else to add before the shift.
template <int kShift>
__m128i Narrow(const Sums& sums, __m128i bias) {
  return _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(sums.Low, bias), kShift),
                         _mm_srai_epi32(_mm_add_epi32(sums.High, bias), kShift));
}

// One pass over all eight columns: row n of the result is sum over k of cos((2n + 1) k pi / 16) / 2 times
// row k (the first row weighted by 1 / sqrt(2)).
template <int kShift>
void Pass(Rows& rows, int32_t bias) {
  const Interleaved even_outer(rows[0], rows[4]), even_inner(rows[2], rows[6]);
  const Interleaved odd_first(rows[1], rows[3]), odd_second(rows[5], rows[7]);
  const Sums sum = even_outer.Times(kC4, kC4), difference = even_outer.Times(kC4, -kC4);
  const Sums wide = even_inner.Times(kC2, kC6), narrow = even_inner.Times(kC6, -kC2);
  const std::array<Sums, 4> even = {sum + wide, difference + narrow, difference - narrow, sum - wide};
  const std::array<Sums, 4> odd = {
      odd_first.Times(kC1, kC3) + odd_second.Times(kC5, kC7),
      odd_first.Times(kC3, -kC7) + odd_second.Times(-kC1, -kC5),
      odd_first.Times(kC5, -kC1) + odd_second.Times(kC7, kC3),
      odd_first.Times(kC7, -kC5) + odd_second.Times(kC3, -kC1),
  };
  const __m128i rounding = _mm_set1_epi32(bias + (1 << (kShift - 1)));
  for (size_t n = 0; n < kJpegBlockSide / 2; ++n) {
    rows[n] = Narrow<kShift>(even[n] + odd[n], rounding);
    rows[kJpegBlockSide - 1 - n] = Narrow<kShift>(even[n] - odd[n], rounding);
  }
}

void Transpose(Rows& r) {
  const __m128i t0 = _mm_unpacklo_epi16(r[0], r[1]), t1 = _mm_unpackhi_epi16(r[0], r[1]);
  const __m128i t2 = _mm_unpacklo_epi16(r[2], r[3]), t3 = _mm_unpackhi_epi16(r[2], r[3]);
  const __m128i t4 = _mm_unpacklo_epi16(r[4], r[5]), t5 = _mm_unpackhi_epi16(r[4], r[5]);
  const __m128i t6 = _mm_unpacklo_epi16(r[6], r[7]), t7 = _mm_unpackhi_epi16(r[6], r[7]);
  const __m128i u0 = _mm_unpacklo_epi32(t0, t2), u1 = _mm_unpackhi_epi32(t0, t2);
  const __m128i u2 = _mm_unpacklo_epi32(t1, t3), u3 = _mm_unpackhi_epi32(t1, t3);
  const __m128i u4 = _mm_unpacklo_epi32(t4, t6), u5 = _mm_unpackhi_epi32(t4, t6);
  const __m128i u6 = _mm_unpacklo_epi32(t5, t7), u7 = _mm_unpackhi_epi32(t5, t7);
  r = Rows{_mm_unpacklo_epi64(u0, u4), _mm_unpackhi_epi64(u0, u4), _mm_unpacklo_epi64(u1, u5),
           _mm_unpackhi_epi64(u1, u5), _mm_unpacklo_epi64(u2, u6), _mm_unpackhi_epi64(u2, u6),
           _mm_unpacklo_epi64(u3, u7), _mm_unpackhi_epi64(u3, u7)};
}

// From coefficients in the block's columns to results in its rows, `middle` added to each.
Rows Transform(const JpegBlock& coefficients, int32_t middle) {
  Rows rows;
  for (size_t i = 0; i < kJpegBlockSide; ++i)
    rows[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&coefficients[i * kJpegBlockSide]));
  Pass<kFirstShift>(rows, 0);
  Transpose(rows);
  Pass<kSecondShift>(rows, middle << kSecondShift);
  return rows;
}

}  // namespace

void JpegInverseDct(const JpegBlock& coefficients, JpegBlock& result) {
  JpegBlock columns;
  for (size_t i = 0; i < kJpegBlockSize; ++i)
    columns[i % kJpegBlockSide * kJpegBlockSide + i / kJpegBlockSide] = coefficients[i];
  const Rows rows = Transform(columns, 0);
  for (size_t i = 0; i < kJpegBlockSide; ++i)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&result[i * kJpegBlockSide]), rows[i]);
}

void JpegInverseDctToSamples(const JpegBlock& coefficients, uint8_t* samples, size_t stride) {
  const Rows rows = Transform(coefficients, kSampleMiddle);
  for (size_t i = 0; i < kJpegBlockSide; i += 2) {
    const __m128i two = _mm_packus_epi16(rows[i], rows[i + 1]);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(samples + i * stride), two);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(samples + (i + 1) * stride), _mm_unpackhi_epi64(two, two));
  }
}

}  // namespace gfx
