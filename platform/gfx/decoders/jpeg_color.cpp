/*
 * Converts rows of decoded samples to pixels in fixed-point arithmetic. JpegYCbCrToRgb takes eight
 * pixels at a time with SSE2 and finishes the row one by one through ConvertOne. Both ways use the
 * same factors, rounding and limits, so a pixel's colour does not depend on which of them handled
 * it; a change to one must be made to the other. Samples that are already red, green and blue are
 * only packed.
 */
#include "platform/gfx/decoders/jpeg_color.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "platform/gfx/raster/blend.h"

namespace gfx {
namespace {

// The factors, times 2^14.
constexpr int kFactorBits = 14;
// 14 bits are the most that fit: 1.772 times 2^14 is 29032, while times 2^15 it would exceed a
// signed 16-bit lane.
constexpr int16_t kRedOfCr = 22970, kGreenOfCb = 5638, kGreenOfCr = 11700, kBlueOfCb = 29032;
constexpr int32_t kHalf = 1 << (kFactorBits - 1);
constexpr int16_t kMiddle = 128;
constexpr size_t kLanes = 8;

// Adding half before the shift rounds to the nearest, below zero too: for a cr of -1, (-22970 +
// 8192) >> 14 is -1.
int32_t Scaled(int32_t products) {
  return (products + kHalf) >> kFactorBits;
}

Pixel ConvertOne(int32_t y, int32_t cb, int32_t cr, uint8_t alpha) {
  cb -= kMiddle;
  cr -= kMiddle;
  const auto channel = [y](int32_t difference) {
    return static_cast<uint32_t>(std::clamp(y + difference, 0, 255));
  };
  return MakePixel(channel(Scaled(kRedOfCr * cr)), channel(Scaled(-kGreenOfCb * cb - kGreenOfCr * cr)),
                   channel(Scaled(kBlueOfCb * cb)), alpha);
}

// `a` goes in the low half, to meet cb in the interleaved pairs. The cast to uint16_t keeps the
// sign of a negative `a` from overwriting `b`.
inline __m128i PairOf(int16_t a, int16_t b) {
  return _mm_set1_epi32(static_cast<int32_t>(static_cast<uint16_t>(a) | static_cast<uint32_t>(b) << 16));
}

// Eight colour differences of 16 bits, from eight bytes or from four that serve two pixels each.
inline __m128i LoadDifferences(const uint8_t* samples, bool halved) {
  const __m128i zero = _mm_setzero_si128();
  __m128i bytes;
  if (halved) {
    int32_t four;
    // Just four bytes are read, since the row of halved samples may end there. Interleaving them
    // with themselves turns a b c d into a a b b c c d d.
    std::memcpy(&four, samples, sizeof(four));
    bytes = _mm_cvtsi32_si128(four);
    bytes = _mm_unpacklo_epi8(bytes, bytes);
  } else {
    bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(samples));
  }
  return _mm_sub_epi16(_mm_unpacklo_epi8(bytes, zero), _mm_set1_epi16(kMiddle));
}

// The products of (cb, cr) pairs with (a, b), rounded and shifted, as eight 16-bit numbers.
inline __m128i Offsets(__m128i low_pairs, __m128i high_pairs, int16_t a, int16_t b) {
  const __m128i factors = PairOf(a, b);
  const __m128i half = _mm_set1_epi32(kHalf);
  const auto scale = [&](__m128i pairs) {
    return _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(pairs, factors), half), kFactorBits);
  };
  return _mm_packs_epi32(scale(low_pairs), scale(high_pairs));
}

void ConvertEight(const uint8_t* luminance, const uint8_t* blue, const uint8_t* red, bool halved,
                  __m128i alpha, Pixel* pixels) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i y = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(luminance)), zero);
  const __m128i cb = LoadDifferences(blue, halved), cr = LoadDifferences(red, halved);
  const __m128i low = _mm_unpacklo_epi16(cb, cr), high = _mm_unpackhi_epi16(cb, cr);
  // Sums may leave 0 to 255 here; the unsigned packing below limits them, as the clamp in
  // ConvertOne does.
  const __m128i r = _mm_adds_epi16(y, Offsets(low, high, 0, kRedOfCr));
  const __m128i g = _mm_adds_epi16(y, Offsets(low, high, -kGreenOfCb, -kGreenOfCr));
  const __m128i b = _mm_adds_epi16(y, Offsets(low, high, kBlueOfCb, 0));
  // In memory a pixel is blue, green, red, alpha.
  const __m128i blue_green = _mm_unpacklo_epi8(_mm_packus_epi16(b, b), _mm_packus_epi16(g, g));
  const __m128i red_alpha = _mm_unpacklo_epi8(_mm_packus_epi16(r, r), alpha);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), _mm_unpacklo_epi16(blue_green, red_alpha));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + 4), _mm_unpackhi_epi16(blue_green, red_alpha));
}

}  // namespace

void JpegYCbCrToRgb(const uint8_t* luminance, const uint8_t* blue, const uint8_t* red, bool halved,
                    size_t count, uint8_t alpha, Pixel* pixels) {
  const int shift = halved ? 1 : 0;
  const __m128i alphas = _mm_set1_epi8(static_cast<char>(alpha));
  size_t i = 0;
  // 21 pixels make two rounds of eight and five single ones. `i` stays a multiple of 8, so the
  // halved index is exact and pixel 16 continues at sample 8.
  for (; i + kLanes <= count; i += kLanes)
    ConvertEight(luminance + i, blue + (i >> shift), red + (i >> shift), halved, alphas, pixels + i);
  for (; i < count; ++i) pixels[i] = ConvertOne(luminance[i], blue[i >> shift], red[i >> shift], alpha);
}

// Only green and blue can be halved; red takes the place of the luminance, at full size.
void JpegRgbToPixels(const uint8_t* red, const uint8_t* green, const uint8_t* blue, bool halved, size_t count,
                     uint8_t alpha, Pixel* pixels) {
  const int shift = halved ? 1 : 0;
  for (size_t i = 0; i < count; ++i)
    pixels[i] = MakePixel(red[i], green[i >> shift], blue[i >> shift], alpha);
}

}  // namespace gfx
