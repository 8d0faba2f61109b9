#include "update/net/download/huffman.h"

namespace {

uint32_t Reversed(uint32_t code, unsigned length) {
  uint32_t reversed = 0;
  for (; length > 0; --length, code >>= 1) reversed = reversed << 1 | (code & 1);
  return reversed;
}

}  // namespace

HuffmanCode::Shape HuffmanCode::Build(ByteSpan lengths) {
  counts_ = {};
  for (const uint8_t length : lengths) ++counts_[length];

  std::array<uint16_t, kLongestCode + 1> next_slot{};
  uint16_t used = 0;
  int32_t free_codes = 1;
  for (unsigned length = 1; length <= kLongestCode; ++length) {
    free_codes = free_codes * 2 - counts_[length];
    if (free_codes < 0) return Shape::Oversubscribed;
    next_slot[length] = used;
    used += counts_[length];
  }
  for (uint16_t symbol = 0; symbol < lengths.size(); ++symbol) {
    if (lengths[symbol] != 0) symbols_[next_slot[lengths[symbol]]++] = symbol;
  }
  FillShortCodes();
  if (free_codes == 0) return Shape::Complete;
  return used == counts_[1] ? Shape::Sparse : Shape::Incomplete;
}

void HuffmanCode::FillShortCodes() {
  short_codes_ = {};
  uint32_t code = 0;
  size_t slot = 0;
  for (uint16_t length = 1; length <= kShortBits; ++length, code <<= 1) {
    for (unsigned i = 0; i < counts_[length]; ++i) {
      const Match match{symbols_[slot++], length};
      for (size_t bits = Reversed(code++, length); bits < short_codes_.size(); bits += size_t{1} << length)
        short_codes_[bits] = match;
    }
  }
}

// The codes of one length are consecutive numbers, so `rank` counts from the first code of each length.
HuffmanCode::Match HuffmanCode::Search(uint32_t bits) const {
  uint32_t rank = 0;
  size_t slot = 0;
  for (uint16_t length = 1; length <= kLongestCode; ++length, bits >>= 1) {
    rank = rank << 1 | (bits & 1);
    if (rank < counts_[length]) return {symbols_[slot + rank], length};
    rank -= counts_[length];
    slot += counts_[length];
  }
  return {kNoSymbol, kLongestCode};
}
