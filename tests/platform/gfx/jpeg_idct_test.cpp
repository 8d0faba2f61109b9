// The accuracy test of IEEE 1180 for inverse DCTs of 8 x 8 blocks, run on the decoder's transform.
#include "platform/gfx/decoders/jpeg_idct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace gfx {
namespace {

using Exact = std::array<double, kJpegBlockSize>;

// cos((2 x + 1) u pi / 16) / 2 at [u][x], the first row weighted by 1 / sqrt(2).
const auto kWeights = [] {
  std::array<std::array<double, kJpegBlockSide>, kJpegBlockSide> weights;
  for (size_t u = 0; u < kJpegBlockSide; ++u)
    for (size_t x = 0; x < kJpegBlockSide; ++x)
      weights[u][x] =
          (u == 0 ? std::numbers::sqrt2 / 4 : 0.5) * std::cos((2 * x + 1) * u * std::numbers::pi / 16);
  return weights;
}();

// One axis of the separable transform in double precision: forward from samples, or back from
// coefficients. The result lies in the columns, so that two calls transform both axes.
Exact TransformRows(const Exact& input, bool inverse) {
  // The weights are orthonormal, so the inverse is the transpose and swapping the two indices is
  // enough to change direction. The sums build up in place and need the zeros to start from.
  Exact output{};
  for (size_t row = 0; row < kJpegBlockSide; ++row)
    for (size_t to = 0; to < kJpegBlockSide; ++to)
      for (size_t from = 0; from < kJpegBlockSide; ++from)
        output[to * kJpegBlockSide + row] +=
            (inverse ? kWeights[from][to] : kWeights[to][from]) * input[row * kJpegBlockSide + from];
  return output;
}

// The first call leaves its result transposed, so the second works on the other axis and also
// turns the block back. Samples that are all 8 give 64 in the first coefficient (64 x 8 / 8) and 0
// elsewhere.
Exact Transform(const Exact& input, bool inverse) {
  return TransformRows(TransformRows(input, inverse), inverse);
}

// Halves go up for either sign: 2.5 becomes 3 and -2.5 becomes -2, where std::round would give -3.
// The limits must fit in 16 bits.
int16_t RoundInto(double value, int low, int high) {
  return static_cast<int16_t>(std::clamp(static_cast<int>(std::floor(value + 0.5)), low, high));
}

// Kept for each place in the block, since an error that favours one place would vanish in a total.
// Sum keeps the sign and shows a bias; Squares does not let opposite errors cancel.
struct Errors {
  std::array<int64_t, kJpegBlockSize> Sum{};
  std::array<int64_t, kJpegBlockSize> Squares{};
  int Peak = 0;
};

// Blocks of random samples from -low to high, their coefficients negated when `sign` is -1.
Errors Measure(int low, int high, int sign, int blocks) {
  constexpr int kLeastCoefficient = -2048, kLargestCoefficient = 2047;
  constexpr int kLeastResult = -256, kLargestResult = 255;
  // The fixed seed starts the same sequence in every call, so both signs of a range are measured
  // on the same samples.
  std::mt19937 random(1180);
  std::uniform_int_distribution<int> sample(-low, high);
  Errors errors;
  for (int block = 0; block < blocks; ++block) {
    Exact samples;
    for (double& value : samples) value = sample(random);
    const Exact forward = Transform(samples, false);
    JpegBlock coefficients;
    Exact rounded;
    for (size_t i = 0; i < kJpegBlockSize; ++i) {
      // The sign is applied after the clamp, so -2048 may become 2048, which still fits in 16
      // bits. Samples down to -300 could reach -2400 and need the clamp.
      coefficients[i] =
          static_cast<int16_t>(sign * RoundInto(forward[i], kLeastCoefficient, kLargestCoefficient));
      rounded[i] = coefficients[i];
    }
    // The reference starts from the rounded coefficients, the same input that the decoder's
    // transform gets, so the loss from rounding them is not counted as its error.
    const Exact reference = Transform(rounded, true);
    JpegBlock result;
    JpegInverseDct(coefficients, result);
    for (size_t i = 0; i < kJpegBlockSize; ++i) {
      // Both sides are clamped, so results beyond the range count as equal when both lie past the
      // same end.
      const int error = std::clamp<int>(result[i], kLeastResult, kLargestResult) -
                        RoundInto(reference[i], kLeastResult, kLargestResult);
      errors.Sum[i] += error;
      errors.Squares[i] += error * error;
      errors.Peak = std::max(errors.Peak, std::abs(error));
    }
  }
  return errors;
}

TEST(JpegInverseDct, MeetsTheAccuracyOfIeee1180) {
  constexpr int kBlocks = 10000;
  // With errors of at most 1, these allow 600 wrong results in 10000 at one place and 12800 in all
  // 640000, and a surplus of one sign of 150 at one place and 960 overall.
  constexpr double kPlaceSquare = 0.06, kOverallSquare = 0.02, kPlaceMean = 0.015, kOverallMean = 0.0015;
  const std::pair<int, int> ranges[] = {{256, 255}, {5, 5}, {300, 300}};
  for (const auto& [low, high] : ranges) {
    for (const int sign : {1, -1}) {
      SCOPED_TRACE(testing::Message() << "-" << low << " to " << high << ", sign " << sign);
      const Errors errors = Measure(low, high, sign, kBlocks);
      EXPECT_LE(errors.Peak, 1);
      double sum = 0, squares = 0;
      for (size_t i = 0; i < kJpegBlockSize; ++i) {
        EXPECT_LE(static_cast<double>(errors.Squares[i]) / kBlocks, kPlaceSquare) << i;
        EXPECT_LE(std::abs(static_cast<double>(errors.Sum[i]) / kBlocks), kPlaceMean) << i;
        sum += static_cast<double>(errors.Sum[i]);
        squares += static_cast<double>(errors.Squares[i]);
      }
      EXPECT_LE(squares / (kBlocks * kJpegBlockSize), kOverallSquare);
      EXPECT_LE(std::abs(sum) / (kBlocks * kJpegBlockSize), kOverallMean);
    }
  }
  JpegBlock zeros{}, result;
  // Ones beforehand, so that a transform that writes nothing for an empty block fails.
  result.fill(1);
  JpegInverseDct(zeros, result);
  EXPECT_EQ(result, zeros);
}

}  // namespace
}  // namespace gfx
