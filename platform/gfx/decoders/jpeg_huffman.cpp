#include "platform/gfx/decoders/jpeg_huffman.h"

namespace gfx {

uint8_t JpegBitReader::StuffedByte() {
  // Fill bytes may stand before a marker; a zero after them makes the 0xFF data.
  size_t next = position_ + 1;
  while (next < data_.size() && data_[next] == kJpegMarkerPrefix) ++next;
  if (next < data_.size() && data_[next] == 0) {
    position_ = next + 1;
    return kJpegMarkerPrefix;
  }
  at_marker_ = true;
  return MadeUp();
}

bool JpegBitReader::SkipRestartMarker() {
  if (!at_marker_) Refill();
  // Only the padding of the last byte may be left; then the buffer holds made-up bits alone.
  if (!at_marker_ || count_ - made_up_ >= 8) return false;
  size_t next = position_;
  while (next < data_.size() && data_[next] == kJpegMarkerPrefix) ++next;
  if (next == position_ || next == data_.size() || !IsJpegRestartMarker(data_[next])) return false;
  position_ = next + 1;
  buffer_ = 0;
  count_ = made_up_ = 0;
  at_marker_ = false;
  return true;
}

std::optional<JpegHuffmanDecoder> JpegHuffmanDecoder::Build(const JpegHuffmanTable& table) {
  JpegHuffmanDecoder decoder;
  if (table.Symbols.size() > decoder.symbols_.size()) return std::nullopt;
  std::ranges::copy(table.Symbols, decoder.symbols_.begin());
  int32_t code = 0;
  int32_t index = 0;
  for (int length = 1; length <= kLongestCode; ++length, code <<= 1) {
    const int32_t count = table.Counts[length - 1];
    if (code + count > 1 << length) return std::nullopt;
    decoder.offset_[length] = index - code;
    for (int32_t i = 0; i < count; ++i, ++code, ++index) {
      decoder.AddShortCoefficients(length, code, decoder.symbols_[index]);
      if (length > kQuickBits) continue;
      // Every longer run of bits that starts with this code.
      const int spare = kQuickBits - length;
      const auto entry = static_cast<uint16_t>(length << kSymbolBits | decoder.symbols_[index]);
      std::fill_n(decoder.quick_.begin() + (code << spare), 1 << spare, entry);
    }
    decoder.end_[length] = code;
  }
  return decoder;
}

void JpegHuffmanDecoder::AddShortCoefficients(int length, int32_t code, uint8_t symbol) {
  const int value_bits = LowHalf(symbol);
  const int spare = kCoefficientBits - length - value_bits;
  if (value_bits == 0 || spare < 0) return;
  // Every run of bits that starts with this code; the value's bits follow the code.
  for (int32_t rest = 0; rest < 1 << (kCoefficientBits - length); ++rest) {
    const int32_t raw = rest >> spare;
    const int32_t value = raw >> (value_bits - 1) != 0 ? raw : raw - (1 << value_bits) + 1;
    coefficients_[code << (kCoefficientBits - length) | rest] =
        value * (1 << kValueShift) | HighHalf(symbol) << kSymbolBits | (length + value_bits);
  }
}

uint8_t JpegHuffmanDecoder::DecodeLong(JpegBitReader& bits) const {
  for (int length = kQuickBits + 1; length <= kLongestCode; ++length) {
    const auto code = static_cast<int32_t>(bits.Peek(length));
    if (code < end_[length]) {
      bits.Skip(length);
      return symbols_[code + offset_[length]];
    }
  }
  bits.Fail();
  return 0;
}

}  // namespace gfx
