#include "platform/gfx/decoders/jpeg_scan.h"

#include <cstring>
#include <memory>

#include "platform/gfx/decoders/jpeg_color.h"
#include "platform/gfx/decoders/jpeg_huffman.h"
#include "platform/gfx/decoders/jpeg_idct.h"

namespace gfx {
namespace {

// Where each coefficient of the file's order lies in the block's rows (ITU-T T.81, figure A.6).
constexpr uint8_t kZigzag[kJpegBlockSize] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                             12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                             35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                             58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The same places in the block's columns, where the inverse DCT takes its coefficients.
constexpr auto kZigzagInColumns = [] {
  std::array<uint8_t, kJpegBlockSize> places{};
  for (size_t i = 0; i < kJpegBlockSize; ++i)
    places[i] =
        static_cast<uint8_t>(kZigzag[i] % kJpegBlockSide * kJpegBlockSide + kZigzag[i] / kJpegBlockSide);
  return places;
}();

constexpr int32_t kSampleMiddle = 128;
constexpr int kDcDivisorBits = 3;  // a block of nothing but its DC coefficient holds DC / 8 everywhere
constexpr size_t kLargestUnitSide = 2 * kJpegBlockSide;

int16_t Saturated(int32_t value) {
  return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

// What one component's blocks are decoded with.
struct ComponentDecoder {
  const JpegHuffmanDecoder* Dc;
  const JpegHuffmanDecoder* Ac;
  const uint8_t* Quantization;  // in zigzag order
  int32_t Predictor = 0;
  uint8_t Blocks = 1;
  // Of the unit's samples, Blocks * 8 a side.
  uint8_t* Samples = nullptr;
};

// Writes the block's samples into its place in the unit. The reader fails on damaged data.
void DecodeBlock(JpegBitReader& bits, ComponentDecoder& component, uint8_t* samples, size_t stride) {
  constexpr uint8_t kEndOfBlock = 0;
  alignas(16) JpegBlock block{};
  bits.Refill();
  const auto short_difference = component.Dc->DecodeShortCoefficient(bits);
  const int32_t difference =
      short_difference.Bits != 0 ? short_difference.Value : bits.Value(LowHalf(component.Dc->Decode(bits)));
  // A file may add up differences without end; a sample never needs more than 16 bits.
  component.Predictor = Saturated(component.Predictor + difference);
  const int32_t dc = component.Predictor * component.Quantization[0];
  size_t last = 0;
  for (size_t i = 1; i < kJpegBlockSize; ++i) {
    bits.Refill();
    if (const auto coefficient = component.Ac->DecodeShortCoefficient(bits); coefficient.Bits != 0) {
      i += coefficient.ZeroRun;
      if (i >= kJpegBlockSize) return bits.Fail();
      block[kZigzagInColumns[i]] = Saturated(coefficient.Value * component.Quantization[i]);
      last = i;
      continue;
    }
    const uint8_t symbol = component.Ac->Decode(bits);
    if (symbol == kEndOfBlock) break;
    // The high half counts the zeros that are left out.
    i += HighHalf(symbol);
    if (i >= kJpegBlockSize) return bits.Fail();
    block[kZigzagInColumns[i]] = Saturated(bits.Value(LowHalf(symbol)) * component.Quantization[i]);
    last = i;
  }
  if (last == 0) {
    const auto sample = static_cast<uint8_t>(std::clamp<int32_t>(
        ((dc + (1 << (kDcDivisorBits - 1))) >> kDcDivisorBits) + kSampleMiddle, 0, UINT8_MAX));
    for (size_t row = 0; row < kJpegBlockSide; ++row)
      std::memset(samples + row * stride, sample, kJpegBlockSide);
    return;
  }
  block[0] = Saturated(dc);
  JpegInverseDctToSamples(block, samples, stride);
}

// In a file of red, green and blue: those three.
struct Unit {
  alignas(16) std::array<uint8_t, kLargestUnitSide * kLargestUnitSide> Luminance;
  alignas(16) std::array<uint8_t, kJpegBlockSize> Blue;
  alignas(16) std::array<uint8_t, kJpegBlockSize> Red;
};

void DecodeUnit(JpegBitReader& bits, const JpegHeaders& headers,
                std::array<ComponentDecoder, kJpegComponents>& components) {
  for (const uint8_t index : headers.ScanOrder) {
    ComponentDecoder& component = components[index];
    const size_t stride = component.Blocks * kJpegBlockSide;
    for (size_t y = 0; y < component.Blocks; ++y)
      for (size_t x = 0; x < component.Blocks; ++x)
        DecodeBlock(bits, component, component.Samples + (y * stride + x) * kJpegBlockSide, stride);
  }
}

// Clipped to the picture, whose rows are `width` pixels long.
void StoreUnit(const Unit& unit, bool rgb, size_t side, size_t visible_width, size_t visible_height,
               size_t width, uint8_t alpha, Pixel* pixels) {
  const auto convert = rgb ? JpegRgbToPixels : JpegYCbCrToRgb;
  const bool halved = side != kJpegBlockSide;
  const int color_shift = halved ? 1 : 0;
  std::array<Pixel, kLargestUnitSide> row;
  for (size_t y = 0; y < visible_height; ++y) {
    const uint8_t* luminance = &unit.Luminance[y * side];
    const size_t color = (y >> color_shift) * kJpegBlockSide;
    Pixel* target = pixels + y * width;
    const bool whole = visible_width == side;
    convert(luminance, &unit.Blue[color], &unit.Red[color], halved, side, alpha, whole ? target : row.data());
    if (!whole) std::copy_n(row.begin(), visible_width, target);
  }
}

// Too large together for the firmware's stack.
struct HuffmanDecoders {
  std::array<std::optional<JpegHuffmanDecoder>, kJpegTableSlots> Dc, Ac;
};

}  // namespace

bool JpegDecodeScan(const JpegHeaders& headers, Pixel* pixels, uint8_t alpha) {
  const auto decoders = std::make_unique<HuffmanDecoders>();
  auto& [dc, ac] = *decoders;
  Unit unit;
  std::array<uint8_t*, kJpegComponents> samples = {unit.Luminance.data(), unit.Blue.data(), unit.Red.data()};
  std::array<ComponentDecoder, kJpegComponents> components;
  for (size_t i = 0; i < kJpegComponents; ++i) {
    const JpegComponent& component = headers.Components[i];
    auto& dc_decoder = dc[component.DcTable];
    auto& ac_decoder = ac[component.AcTable];
    if (!dc_decoder) dc_decoder = JpegHuffmanDecoder::Build(headers.Dc[component.DcTable]);
    if (!ac_decoder) ac_decoder = JpegHuffmanDecoder::Build(headers.Ac[component.AcTable]);
    if (!dc_decoder || !ac_decoder) return false;
    components[i] = {.Dc = &*dc_decoder,
                     .Ac = &*ac_decoder,
                     .Quantization = headers.Quantization[component.QuantizationTable].data(),
                     .Blocks = component.Blocks,
                     .Samples = samples[i]};
  }

  const size_t side = headers.Subsampling * kJpegBlockSide;
  const size_t interval = headers.RestartInterval;
  JpegBitReader bits(headers.Scan);
  size_t count = 0;
  for (size_t top = 0; top < headers.Height; top += side) {
    for (size_t left = 0; left < headers.Width; left += side) {
      DecodeUnit(bits, headers, components);
      if (!bits.Ok()) return false;
      StoreUnit(unit, headers.IsRgb, side, std::min(side, headers.Width - left),
                std::min(side, headers.Height - top), headers.Width, alpha,
                pixels + top * headers.Width + left);
      if (interval != 0 && ++count % interval == 0 && bits.SkipRestartMarker()) {
        for (ComponentDecoder& component : components) component.Predictor = 0;
      }
    }
  }
  return true;
}

}  // namespace gfx
