// The bit stream and the canonical Huffman codes of DEFLATE data.
#pragma once

#include <array>

#include "platform/support/bytes.h"

// Least significant bit first. Past the end it yields zeros, which Overran() tells afterwards.
class BitReader {
 public:
  explicit BitReader(ByteSpan bytes) : bytes_(bytes) {}

  // Makes at least 56 bits ready for Peek and Take.
  [[gnu::always_inline]] void Refill() {
    uint64_t word = 0;
    if (loaded_ + sizeof(word) <= bytes_.size()) [[likely]] {
      __builtin_memcpy(&word, bytes_.data() + loaded_, sizeof(word));
    } else {
      for (size_t i = loaded_; i < bytes_.size(); ++i) word |= uint64_t{bytes_[i]} << (i - loaded_) * 8;
    }
    bits_ |= word << count_;
    const unsigned whole_bytes = (63 - count_) / 8;
    loaded_ += whole_bytes;
    count_ += whole_bytes * 8;
  }

  [[gnu::always_inline]] uint32_t Peek(unsigned count) const {
    return static_cast<uint32_t>(bits_) & ((1u << count) - 1);
  }

  [[gnu::always_inline]] uint32_t Take(unsigned count) {
    const uint32_t value = Peek(count);
    bits_ >>= count;
    count_ -= count;
    return value;
  }

  // A byte counts once its first bit is taken.
  [[gnu::always_inline]] size_t BytesConsumed() const { return loaded_ - count_ / 8; }
  [[gnu::always_inline]] bool Overran() const { return BytesConsumed() > bytes_.size(); }

  // Goes on at a byte boundary.
  void Seek(size_t position) {
    loaded_ = position;
    bits_ = count_ = 0;
  }

 private:
  ByteSpan bytes_;
  size_t loaded_ = 0;
  uint64_t bits_ = 0;
  unsigned count_ = 0;
};

class HuffmanCode {
 public:
  static constexpr size_t kMostSymbols = 288;
  // Greater than every symbol.
  static constexpr uint32_t kNoSymbol = 0xFFF;

  // `Sparse` is the one incomplete code that DEFLATE allows: no symbol, or one of a single bit.
  enum class Shape { Complete, Sparse, Incomplete, Oversubscribed };

  // A length of 0 leaves its symbol out.
  Shape Build(ByteSpan lengths);

  // Takes up to 15 bits.
  [[gnu::always_inline]] uint32_t Decode(BitReader& reader) const {
    Match match = short_codes_[reader.Peek(kShortBits)];
    if (match.Length == 0) [[unlikely]]
      match = Search(reader.Peek(kLongestCode));
    reader.Take(match.Length);
    return match.Symbol;
  }

 private:
  static constexpr unsigned kLongestCode = 15;
  static constexpr unsigned kShortBits = 10;

  struct Match {
    uint16_t Symbol : 12;
    uint16_t Length : 4;
  };

  Match Search(uint32_t bits) const;
  void FillShortCodes();

  std::array<uint16_t, kLongestCode + 1> counts_;
  // In the order of their codes.
  std::array<uint16_t, kMostSymbols> symbols_;
  // By the next bits of the stream; length 0 where they begin no short code.
  std::array<Match, 1 << kShortBits> short_codes_;
};
