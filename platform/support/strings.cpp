#include "platform/support/strings.h"

std::u16string AsciiToUnicodeString(std::string_view text) {
  std::u16string wide;
  wide.reserve(text.size());
  for (const char character : text) wide += static_cast<uint8_t>(character);
  return wide;
}

namespace {

constexpr char32_t kLargestCodePoint = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kFirstOtherPlane = 0x10000;

// The count of continuation bytes that a lead byte announces, and its own bits; nothing for a stray byte.
std::optional<std::pair<size_t, char32_t>> ReadLeadByte(uint8_t byte) {
  if (byte < 0x80) return std::pair(size_t{0}, char32_t{byte});
  if ((byte & 0xE0) == 0xC0) return std::pair(size_t{1}, char32_t{byte & 0x1Fu});
  if ((byte & 0xF0) == 0xE0) return std::pair(size_t{2}, char32_t{byte & 0x0Fu});
  if ((byte & 0xF8) == 0xF0) return std::pair(size_t{3}, char32_t{byte & 0x07u});
  return std::nullopt;
}

}  // namespace

std::optional<std::u16string> Utf8ToUnicodeString(std::string_view text) {
  // The smallest code point that needs each count of continuation bytes.
  constexpr char32_t kSmallest[] = {0, 0x80, 0x800, kFirstOtherPlane};
  std::u16string wide;
  for (size_t i = 0; i < text.size();) {
    const auto lead = ReadLeadByte(static_cast<uint8_t>(text[i++]));
    if (!lead || text.size() - i < lead->first) return std::nullopt;
    char32_t code = lead->second;
    for (size_t n = 0; n < lead->first; ++n) {
      const auto byte = static_cast<uint8_t>(text[i++]);
      if ((byte & 0xC0) != 0x80) return std::nullopt;
      code = code << 6 | (byte & 0x3Fu);
    }
    if (code < kSmallest[lead->first] || code > kLargestCodePoint ||
        (code >= kFirstSurrogate && code <= kLastSurrogate))
      return std::nullopt;
    if (code < kFirstOtherPlane) {
      wide += static_cast<char16_t>(code);
    } else {
      code -= kFirstOtherPlane;
      wide += static_cast<char16_t>(kFirstSurrogate + (code >> 10));
      wide += static_cast<char16_t>(kFirstLowSurrogate + (code & 0x3FF));
    }
  }
  return wide;
}

std::string UnicodeToAsciiString(std::u16string_view text) {
  std::string narrow;
  narrow.reserve(text.size());
  for (const char16_t character : text) narrow += static_cast<char>(character);
  return narrow;
}

std::u16string TextFromBytes(ByteSpan bytes) {
  std::u16string text;
  ByteReader reader(bytes);
  while (const char16_t character = reader.Read<char16_t>()) text += character;
  return text;
}

std::string AsciiFromBytes(ByteSpan bytes) {
  return {bytes.begin(), std::find(bytes.begin(), bytes.end(), 0)};
}

size_t CopyText(std::span<char16_t> buffer, std::u16string_view text) {
  if (buffer.empty()) return 0;
  const size_t count = text.copy(buffer.data(), buffer.size() - 1);
  buffer[count] = u'\0';
  return count;
}

void WipeAndFreeString(std::u16string& text) {
  text.resize(text.capacity());
  WipeBytes({reinterpret_cast<uint8_t*>(text.data()), text.size() * sizeof(char16_t)});
  std::u16string().swap(text);
}

std::u16string ToUpper(std::u16string_view text) {
  std::u16string upper(text);
  for (char16_t& character : upper) character = ToUpper(character);
  return upper;
}

// Configuration strings carry whole stores as hexadecimal text, some of them tens of kilobytes long.
std::optional<uint8_t> HexDigitValue(char16_t character) {
  constexpr uint8_t kTen = 10;
  if (character >= u'0' && character <= u'9') return static_cast<uint8_t>(character - u'0');
  if (character >= u'a' && character <= u'f') return static_cast<uint8_t>(character - u'a' + kTen);
  if (character >= u'A' && character <= u'F') return static_cast<uint8_t>(character - u'A' + kTen);
  return std::nullopt;
}

uint64_t StringToNumber(std::u16string_view text, NumberBase base) {
  const bool negative = base == NumberBase::SignedDecimal && text.starts_with(u'-');
  const unsigned radix = base == NumberBase::Hexadecimal ? 16 : 10;
  uint64_t value = 0;
  for (const char16_t character : text.substr(negative ? 1 : 0)) {
    const auto digit = HexDigitValue(character);
    if (!digit || *digit >= radix) break;
    value = value * radix + *digit;
  }
  return negative ? 0 - value : value;
}
