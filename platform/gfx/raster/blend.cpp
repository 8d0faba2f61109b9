/*
 * Blends rows of premultiplied pixels over others: the result is the source plus what its
 * transparency, 255 less its alpha, lets through of the pixel below. The blending functions work
 * on groups of four pixels and then finish the remaining ones singly with the same arithmetic, so
 * a pixel's result does not depend on its place in the row. Runs that would change nothing, or
 * hide everything below, take shortcuts.
 */
#include "platform/gfx/raster/blend.h"

#include <cstring>

#include "platform/gfx/raster/lanes.h"

namespace gfx {
namespace {

using namespace lanes;

constexpr int32_t kGroup = 4;
constexpr int kAllBytes = 0xFFFF;
// One bit for each byte of the group; alpha is the fourth byte of a pixel, hence bits 3, 7, 11 and
// 15.
constexpr int kAlphaBytes = 0x8888;

// A factor from 0 to 255 for each channel of four pixels.
struct Factors {
  __m128i Low;
  __m128i High;
};

inline Factors Uniform(uint8_t factor) {
  return {_mm_set1_epi16(factor), _mm_set1_epi16(factor)};
}

// From one factor in each 32-bit lane.
inline Factors Spread(__m128i factors) {
  // Needs the upper half of each lane to be zero. A factor of 0x80 becomes 0x00800080 here, and
  // the unpacking doubles that to cover all four channels.
  const __m128i pairs = _mm_or_si128(factors, _mm_slli_epi32(factors, 16));
  return {_mm_unpacklo_epi32(pairs, pairs), _mm_unpackhi_epi32(pairs, pairs)};
}

// Divides the product by 255, rounded to nearest, without leaving 16 bits: 200 * 128 + 128 =
// 25728, and 25728 * 257 >> 16 = 100. A factor of 255 returns the value unchanged.
inline __m128i ScaleWide(__m128i wide, __m128i factors) {
  const __m128i product = _mm_add_epi16(_mm_mullo_epi16(wide, factors), _mm_set1_epi16(128));
  return _mm_mulhi_epu16(product, _mm_set1_epi16(257));
}

inline __m128i Scale(__m128i packed, const Factors& factors) {
  return _mm_packus_epi16(ScaleWide(WidenLow(packed), factors.Low),
                          ScaleWide(WidenHigh(packed), factors.High));
}

// Inverting the pixel and shifting by 24 leaves 255 - alpha in each lane. With a premultiplied
// source the sum stays within 255: 128 at alpha 128 over 255 gives 128 + 127.
inline __m128i Over(__m128i source, __m128i below) {
  const __m128i transparency = _mm_srli_epi32(_mm_xor_si128(source, _mm_set1_epi8(-1)), 24);
  return _mm_adds_epu8(source, Scale(below, Spread(transparency)));
}

inline bool IsEmpty(__m128i packed) {
  return _mm_movemask_epi8(_mm_cmpeq_epi8(packed, _mm_setzero_si128())) == kAllBytes;
}

inline bool IsOpaque(__m128i packed) {
  return (_mm_movemask_epi8(_mm_cmpeq_epi8(packed, _mm_set1_epi8(-1))) & kAlphaBytes) == kAlphaBytes;
}

// The usual case: the surfaces of views are mostly long empty or opaque runs.
int32_t BlendGroups(Pixel* row, int32_t count, const Pixel* source) {
  // Rounds down to whole groups, 11 to 8, and returns that, so that BlendPixels knows where the
  // rest begins.
  const int32_t whole = count & -kGroup;
  for (const Pixel* end = source + whole; source != end; source += kGroup, row += kGroup) {
    const __m128i pixels = LoadFour(source);
    if (IsEmpty(pixels)) continue;
    StoreFour(row, IsOpaque(pixels) ? pixels : Over(pixels, LoadFour(row)));
  }
  return whole;
}

// Has no shortcut for opaque groups, since fading makes them translucent.
int32_t BlendFadedGroups(Pixel* row, int32_t count, const Pixel* source, const Factors& alpha) {
  const int32_t whole = count & -kGroup;
  for (const Pixel* end = source + whole; source != end; source += kGroup, row += kGroup) {
    const __m128i pixels = LoadFour(source);
    if (!IsEmpty(pixels)) StoreFour(row, Over(Scale(pixels, alpha), LoadFour(row)));
  }
  return whole;
}

}  // namespace

Pixel ScalePixel(Pixel pixel, uint8_t alpha) {
  return NarrowFirst(ScaleWide(WidenLow(LoadOne(pixel)), _mm_set1_epi16(alpha)));
}

void SetRow(Pixel* row, int32_t count, Pixel pixel) {
  const __m128i pixels = Repeat(pixel);
  const Pixel* end = row + count;
#pragma GCC unroll 4
  for (int32_t groups = count / kGroup; groups > 0; --groups, row += kGroup) StoreFour(row, pixels);
  while (row != end) *row++ = pixel;
}

// `color` must be premultiplied, as it is added without scaling.
void BlendColor(Pixel* row, int32_t count, Pixel color) {
  if (color == 0) return;
  if (AlphaOf(color) == kFullAlpha) return SetRow(row, count, color);
  // The same colour over every pixel: how much of each shows through is worked out once.
  const __m128i colors = Repeat(color);
  const Factors transparency = Uniform(static_cast<uint8_t>(kFullAlpha - AlphaOf(color)));
  int32_t x = 0;
  for (; x + kGroup <= count; x += kGroup)
    StoreFour(row + x, _mm_adds_epu8(colors, Scale(LoadFour(row + x), transparency)));
  for (; x < count; ++x) row[x] = First(Over(colors, LoadOne(row[x])));
}

void BlendCoverage(Pixel* row, int32_t count, Pixel color, const uint8_t* coverage) {
  const __m128i colors = Repeat(color);
  int32_t x = 0;
  for (; x + kGroup <= count; x += kGroup) {
    uint32_t group = 0;
    // The coverage may start at any address, so its four bytes are copied rather than read through
    // a wider pointer.
    std::memcpy(&group, coverage + x, sizeof(group));
    if (group == 0) continue;
    // Puts each coverage byte into a 32-bit lane of its own, as Spread needs. A zero among them
    // scales the colour to nothing and leaves its pixel as it was.
    const __m128i factors = _mm_unpacklo_epi16(WidenLow(LoadOne(group)), _mm_setzero_si128());
    StoreFour(row + x, Over(Scale(colors, Spread(factors)), LoadFour(row + x)));
  }
  for (; x < count; ++x) {
    if (coverage[x] != 0) row[x] = First(Over(LoadOne(ScalePixel(color, coverage[x])), LoadOne(row[x])));
  }
}

void BlendPixels(Pixel* row, int32_t count, const Pixel* source, uint8_t alpha) {
  int32_t x = alpha == kFullAlpha ? BlendGroups(row, count, source)
                                  : BlendFadedGroups(row, count, source, Uniform(alpha));
  // At full alpha ScalePixel changes nothing, so this loop serves both cases.
  for (; x < count; ++x) {
    if (source[x] != 0) row[x] = First(Over(LoadOne(ScalePixel(source[x], alpha)), LoadOne(row[x])));
  }
}

}  // namespace gfx
