// Reading the entropy-coded data of a scan: its bits, with the stuffed zeros taken out, and the Huffman
// codes in them. These run for every coefficient of a picture, so they are inline.
#pragma once

#include <cstring>

#include "platform/gfx/decoders/jpeg_headers.h"

namespace gfx {

// Bits, most significant first, up to the next marker. Past the marker or the end of the data it gives
// zeros, and counts them, so that a caller asks Ok() once for each unit.
class JpegBitReader {
 public:
  // Enough for a code and the bits of its value.
  static constexpr int kMostBitsAtOnce = 32;

  explicit JpegBitReader(ByteSpan scan) : data_(scan) {}

  bool Ok() const { return ok_ && count_ >= made_up_; }
  void Fail() { ok_ = false; }

  // Holds at least kMostBitsAtOnce bits afterwards.
  void Refill() {
    if (count_ > kBufferBits - 8) return;
    if (data_.size() - position_ >= sizeof(uint64_t) && !at_marker_) {
      uint64_t next;
      std::memcpy(&next, data_.data() + position_, sizeof(next));
      next = __builtin_bswap64(next);
      // Without a byte of 0xFF there is no marker and no stuffing, and the bytes go in as they are. The
      // bits of a byte that does not fit whole are those that its own turn will bring.
      constexpr uint64_t kLowBits = 0x0101010101010101, kHighBits = 0x8080808080808080;
      if (((~next - kLowBits) & next & kHighBits) == 0) {
        const int bytes = (kBufferBits - count_) / 8;
        buffer_ |= next >> count_;
        count_ += bytes * 8;
        position_ += bytes;
        return;
      }
    }
    while (count_ <= kBufferBits - 8) {
      buffer_ |= uint64_t{NextByte()} << (kBufferBits - 8 - count_);
      count_ += 8;
    }
  }

  uint32_t Peek(int bits) const { return static_cast<uint32_t>(buffer_ >> (kBufferBits - bits)); }

  void Skip(int bits) {
    buffer_ <<= bits;
    count_ -= bits;
  }

  // A number of that many bits, from 0 to 15; those whose first bit is 0 stand for negative numbers.
  int32_t Value(int bits) {
    if (bits == 0) return 0;
    const auto value = static_cast<int32_t>(Peek(bits));
    Skip(bits);
    return value >> (bits - 1) != 0 ? value : value - (1 << bits) + 1;
  }

  // At a restart marker: the bits left in the byte before it are padding. False when the marker is not
  // there.
  bool SkipRestartMarker();

 private:
  static constexpr int kBufferBits = 64;

  uint8_t NextByte() {
    if (at_marker_ || position_ == data_.size()) return MadeUp();
    const uint8_t byte = data_[position_];
    if (byte != kJpegMarkerPrefix) {
      ++position_;
      return byte;
    }
    return StuffedByte();
  }

  uint8_t StuffedByte();

  uint8_t MadeUp() {
    made_up_ += 8;
    return 0;
  }

  ByteSpan data_;
  size_t position_ = 0;
  uint64_t buffer_ = 0;
  int count_ = 0;
  // Of the bits counted, those that do not come from the data.
  int made_up_ = 0;
  bool at_marker_ = false;
  bool ok_ = true;
};

class JpegHuffmanDecoder {
 public:
  // Nothing when the counts ask for more codes than there are of some length, or for more symbols than
  // the table holds.
  static std::optional<JpegHuffmanDecoder> Build(const JpegHuffmanTable& table);

  // A code and the bits of its value, taken together where both are short, as most are: Bits is 0 for
  // the others, and for the codes that have no value bits.
  struct Coefficient {
    int32_t Value;
    uint8_t ZeroRun;
    uint8_t Bits;
  };

  // Needs kMostBitsAtOnce bits in the reader; takes the bits only when it finds the coefficient.
  Coefficient DecodeShortCoefficient(JpegBitReader& bits) const {
    const int32_t entry = coefficients_[bits.Peek(kCoefficientBits)];
    const auto length = static_cast<uint8_t>(entry);
    bits.Skip(length);
    return {entry >> kValueShift, static_cast<uint8_t>(entry >> kSymbolBits), length};
  }

  // Needs kLongestCode bits in the reader. A code that the table lacks fails the reader.
  uint8_t Decode(JpegBitReader& bits) const {
    const uint16_t entry = quick_[bits.Peek(kQuickBits)];
    if (entry != 0) {
      bits.Skip(entry >> kSymbolBits);
      return static_cast<uint8_t>(entry);
    }
    return DecodeLong(bits);
  }

 private:
  // The codes up to this long are looked up at once; longer ones are rare.
  static constexpr int kQuickBits = 9;
  static constexpr int kSymbolBits = 8;
  static constexpr int kLongestCode = kJpegLongestCode;

  uint8_t DecodeLong(JpegBitReader& bits) const;

  // Enough for most codes with their values in pictures of fine detail, in a table that stays in the
  // processor's nearest cache.
  static constexpr int kCoefficientBits = 10;
  static constexpr int kValueShift = 16;

  void AddShortCoefficients(int length, int32_t code, uint8_t symbol);

  // Length << kSymbolBits | symbol, for each value of the next kQuickBits bits; 0 for a longer code.
  std::array<uint16_t, 1 << kQuickBits> quick_{};
  // Value << kValueShift | zero run << kSymbolBits | bits of code and value, for each value of the next
  // kCoefficientBits bits; 0 where the code and its value bits are longer, or where it has none.
  std::array<int32_t, 1 << kCoefficientBits> coefficients_{};
  // For each length: one past its last code, and what to add to a code to find its symbol's index.
  std::array<int32_t, kLongestCode + 1> end_{};
  std::array<int32_t, kLongestCode + 1> offset_{};
  std::array<uint8_t, 256> symbols_{};
};

}  // namespace gfx
