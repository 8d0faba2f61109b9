// The inverse discrete cosine transform of ITU-T T.81 (A.3.3), within rounding of its exact result: every
// output is the sum of its products with 16-bit cosines, four spare fraction bits are kept between the
// two passes, and only the end result is rounded. It meets the accuracy that IEEE 1180 asks of such a
// transform (a peak error of 1, a mean square error of 0.06 at each place of the block).
#pragma once

#include <array>

#include "platform/gfx/decoders/jpeg_headers.h"

namespace gfx {

using JpegBlock = std::array<int16_t, kJpegBlockSize>;

// Both in the rows of the block, the result unlimited by any range of samples.
void JpegInverseDct(const JpegBlock& coefficients, JpegBlock& result);

// `coefficients` lie in the block's columns (each column of the image block is a row here). Writes eight
// rows of eight samples, shifted to lie from 0 to 255 and limited to that range, `stride` bytes apart.
void JpegInverseDctToSamples(const JpegBlock& coefficients, uint8_t* samples, size_t stride);

}  // namespace gfx
