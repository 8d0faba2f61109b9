#include "platform/gfx/decoders/jpeg_scan.h"

#include "platform/gfx/raster/blend.h"

namespace gfx {
namespace {

using Block = std::array<int16_t, kJpegBlockSize>;

// Where each coefficient of the file's order lies in the block's rows.
constexpr uint8_t kZigzag[kJpegBlockSize] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                             12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                             35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                             58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// All factors are in fixed point.
constexpr int kFactorBits = 14;

constexpr int64_t Times(int64_t value, int64_t factor) {
  return value * factor >> kFactorBits;
}

// One row or column of a block, in place.
template <size_t kStride>
void JpegInverseDct(int16_t* values) {
  constexpr int64_t kHalfRoot2 = 11585;
  constexpr int64_t kRoot2Cos3 = 8867;                         // sqrt(2) cos(3 pi / 8)
  constexpr int64_t kRoot2Cos1 = 21407;                        // sqrt(2) cos(pi / 8)
  constexpr int64_t kHalfSecant1 = 8352, kHalfSecant3 = 9852;  // 1 / (2 cos(k pi / 16))
  constexpr int64_t kHalfSecant5 = 14745, kHalfSecant7 = 41990;
  const auto x = [values](size_t i) -> int64_t { return values[i * kStride]; };

  const int64_t sum = Times(x(0), kHalfRoot2) + Times(x(4), kHalfRoot2);
  const int64_t difference = Times(x(0), kHalfRoot2) - Times(x(4), kHalfRoot2);
  const int64_t even_mix = Times(x(2) + x(6), kHalfRoot2);
  const int64_t even_outer = Times(x(2) + even_mix, kRoot2Cos3);
  const int64_t even_inner = Times(x(2) - even_mix, kRoot2Cos1);
  const int64_t even[] = {sum + even_outer, difference + even_inner, difference - even_inner,
                          sum - even_outer};

  const int64_t odd_mix = Times(x(1) + x(3) + x(5) + x(7), kHalfRoot2);
  const int64_t odd_outer = Times(x(1) + x(3) + odd_mix, kRoot2Cos3);
  const int64_t odd_inner = Times(x(1) + x(3) - odd_mix, kRoot2Cos1);
  const int64_t middle = Times(x(3) + x(5), kHalfRoot2);
  const int64_t odd[] = {
      Times(x(1) + middle + odd_outer, kHalfSecant1), Times(x(1) - middle + odd_inner, kHalfSecant3),
      Times(x(1) - middle - odd_inner, kHalfSecant5), Times(x(1) + middle - odd_outer, kHalfSecant7)};

#pragma GCC unroll 4
  for (size_t i = 0; i < kJpegBlockSide / 2; ++i) {
    values[i * kStride] = static_cast<int16_t>((even[i] + odd[i]) >> 1);
    values[(kJpegBlockSide - 1 - i) * kStride] = static_cast<int16_t>((even[i] - odd[i]) >> 1);
  }
}

// All three samples are centred on 0.
Pixel JpegYCbCrToRgb(int64_t y, int64_t cb, int64_t cr, uint8_t alpha) {
  constexpr int64_t kMiddleGrey = 128;
  constexpr int64_t kRedOfCr = 23400, kGreenOfCb = 5638, kGreenOfCr = 11700, kBlueOfCb = 28190;
  const auto channel = [y](int64_t difference) {
    return static_cast<uint32_t>(
        std::clamp<int64_t>(y + kMiddleGrey + (difference >> kFactorBits), 0, UINT8_MAX));
  };
  return MakePixel(channel(kRedOfCr * cr), channel(-kGreenOfCb * cb - kGreenOfCr * cr),
                   channel((kGreenOfCb * cb >> 3) + kBlueOfCb * cb), alpha);
}

// After a failure it gives zeros, so a caller asks Ok() once for each unit.
class BitReader {
 public:
  explicit BitReader(ByteSpan scan) : bytes_(scan) {}

  bool Ok() const { return bytes_.Ok(); }
  void Fail() { bytes_.Fail(); }

  uint32_t Bit() {
    if (bits_left_ == 0) {
      byte_ = NextByte();
      bits_left_ = 8;
    }
    return byte_ >> --bits_left_ & 1;
  }

  uint8_t Symbol(const JpegHuffmanTable& table) {
    // The code read so far, counted from the first code of its length.
    uint32_t rank = 0;
    size_t first_symbol = 0;
    for (const uint8_t count : table.Counts) {
      rank = rank << 1 | Bit();
      if (rank < count) return table.Symbols[first_symbol + rank];
      rank -= count;
      first_symbol += count;
    }
    Fail();
    return 0;
  }

  // The number that follows a symbol, whose low half is its count of bits.
  int32_t Value(uint8_t symbol) {
    const int size = symbol & 0x0F;
    int32_t value = 0;
    for (int i = 0; i < size; ++i) value = value << 1 | static_cast<int32_t>(Bit());
    return size != 0 && value >> (size - 1) == 0 ? value - ((1 << size) - 1) : value;
  }

  bool SkipRestartMarker() {
    const auto [prefix, marker] = bytes_.Peek<std::array<uint8_t, 2>>();
    if (prefix != kJpegMarkerPrefix || !IsJpegRestartMarker(marker)) return false;
    bytes_.Skip(2);
    bits_left_ = 0;
    return true;
  }

 private:
  uint8_t NextByte() {
    for (;;) {
      const auto byte = bytes_.Read<uint8_t>();
      if (byte != kJpegMarkerPrefix) return byte;
      const auto marker = bytes_.Read<uint8_t>();
      if (marker == 0) return byte;
      // Any other marker ends the scan before its last block.
      if (!IsJpegRestartMarker(marker)) Fail();
    }
  }

  ByteReader bytes_;
  uint32_t byte_ = 0;
  int bits_left_ = 0;
};

void JpegDecodeBlock(BitReader& bits, const JpegTables& tables, int16_t& predictor, Block& block) {
  constexpr uint8_t kEndOfBlock = 0;
  block = {};
  predictor = static_cast<int16_t>(predictor + bits.Value(bits.Symbol(tables.Dc)));
  block[0] = static_cast<int16_t>(predictor * tables.Quantization[0]);
  for (size_t i = 1; i < kJpegBlockSize; ++i) {
    const uint8_t symbol = bits.Symbol(tables.Ac);
    if (symbol == kEndOfBlock) break;
    // The high half counts the zeros that are left out.
    i += symbol >> 4;
    if (i >= kJpegBlockSize) return bits.Fail();
    block[kZigzag[i]] = static_cast<int16_t>(bits.Value(symbol) * tables.Quantization[i]);
  }
  for (size_t row = 0; row < kJpegBlockSide; ++row) JpegInverseDct<1>(&block[row * kJpegBlockSide]);
  for (size_t column = 0; column < kJpegBlockSide; ++column) JpegInverseDct<kJpegBlockSide>(&block[column]);
}

// The blocks that cover one square of 8 or 16 pixels.
struct Unit {
  std::array<Block, 4> Luminance;
  Block Blue;
  Block Red;
};

struct Predictors {
  int16_t Luminance = 0;
  int16_t Blue = 0;
  int16_t Red = 0;
};

void JpegDecodeMcu(BitReader& bits, const JpegHeaders& headers, Predictors& predictors, Unit& unit) {
  const auto& [luminance_tables, color_tables] = headers.Tables;
  for (Block& block : std::span(unit.Luminance).first(size_t{headers.Subsampling} * headers.Subsampling))
    JpegDecodeBlock(bits, luminance_tables, predictors.Luminance, block);
  JpegDecodeBlock(bits, color_tables, predictors.Blue, unit.Blue);
  JpegDecodeBlock(bits, color_tables, predictors.Red, unit.Red);
}

void StoreUnit(const Unit& unit, const JpegHeaders& headers, size_t left, size_t top, Pixel* pixels,
               uint8_t alpha) {
  const size_t side = headers.Subsampling * kJpegBlockSide;
  const size_t width = std::min(side, headers.Width - left);
  const size_t height = std::min(side, headers.Height - top);
  const int color_shift = headers.Subsampling - 1;
  for (size_t y = 0; y < height; ++y) {
    Pixel* row = pixels + (top + y) * headers.Width + left;
    for (size_t x = 0; x < width; ++x) {
      const Block& block = unit.Luminance[y / kJpegBlockSide * 2 + x / kJpegBlockSide];
      const size_t color = (y >> color_shift) * kJpegBlockSide + (x >> color_shift);
      row[x] = JpegYCbCrToRgb(block[y % kJpegBlockSide * kJpegBlockSide + x % kJpegBlockSide],
                              unit.Blue[color], unit.Red[color], alpha);
    }
  }
}

}  // namespace

bool JpegDecodeScan(const JpegHeaders& headers, Pixel* pixels, uint8_t alpha) {
  const size_t side = headers.Subsampling * kJpegBlockSide;
  const size_t interval = headers.RestartInterval.value_or(0);
  BitReader bits(headers.Scan);
  Predictors predictors;
  Unit unit;
  size_t count = 0;
  for (size_t top = 0; top < headers.Height; top += side) {
    for (size_t left = 0; left < headers.Width; left += side) {
      JpegDecodeMcu(bits, headers, predictors, unit);
      if (!bits.Ok()) return false;
      StoreUnit(unit, headers, left, top, pixels, alpha);
      if (interval != 0 && ++count % interval == 0 && bits.SkipRestartMarker()) predictors = {};
    }
  }
  return true;
}

}  // namespace gfx
