#include "platform/support/strings.h"

std::u16string AsciiToUnicodeString(std::string_view text) {
  std::u16string wide;
  wide.reserve(text.size());
  for (const char character : text) wide += static_cast<uint8_t>(character);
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

std::optional<uint8_t> HexDigitValue(char16_t character) {
  const size_t value = std::u16string_view(u"0123456789ABCDEF").find(ToUpper(character));
  if (value == std::u16string_view::npos) return std::nullopt;
  return static_cast<uint8_t>(value);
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
