// Pixels in SSE2 registers: packed, four to a register, or widened to 16 bits a channel, two to a register.
#pragma once

#include <emmintrin.h>

#include "platform/gfx/bitmap.h"

namespace gfx::lanes {

inline __m128i LoadOne(Pixel pixel) {
  return _mm_cvtsi32_si128(static_cast<int>(pixel));
}
inline Pixel First(__m128i packed) {
  return static_cast<Pixel>(_mm_cvtsi128_si32(packed));
}
inline __m128i Repeat(Pixel pixel) {
  return _mm_set1_epi32(static_cast<int>(pixel));
}
inline __m128i LoadFour(const Pixel* pixels) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
}
inline void StoreFour(Pixel* pixels, __m128i packed) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), packed);
}

inline __m128i WidenLow(__m128i packed) {
  return _mm_unpacklo_epi8(packed, _mm_setzero_si128());
}
inline __m128i WidenHigh(__m128i packed) {
  return _mm_unpackhi_epi8(packed, _mm_setzero_si128());
}
inline Pixel NarrowFirst(__m128i wide) {
  return First(_mm_packus_epi16(wide, wide));
}

}  // namespace gfx::lanes
