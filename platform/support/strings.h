// Conversions between UTF-16 text, 8-bit text, stored bytes and numbers.
#pragma once

#include <optional>

#include "platform/support/bytes.h"

// Each byte becomes one character, and each character its low byte.
std::u16string AsciiToUnicodeString(std::string_view text);
std::string UnicodeToAsciiString(std::u16string_view text);

// Nothing for bytes that are not strict UTF-8: an overlong form, a surrogate or a code point beyond U+10FFFF.
// Characters beyond the first plane become surrogate pairs.
std::optional<std::u16string> Utf8ToUnicodeString(std::string_view text);

// Stored text up to its terminator or, lacking one, the end of the bytes.
std::u16string TextFromBytes(ByteSpan bytes);
std::string AsciiFromBytes(ByteSpan bytes);

// Copies as much as fits in front of a terminator and returns the count of characters copied.
size_t CopyText(std::span<char16_t> buffer, std::u16string_view text);

// Empties a string that held a secret, its spare capacity included.
void WipeAndFreeString(std::u16string& text);

constexpr bool IsDecimalDigit(char16_t character) {
  return character >= u'0' && character <= u'9';
}

// Only "a" to "z" change.
constexpr char16_t ToUpper(char16_t character) {
  return character >= u'a' && character <= u'z' ? static_cast<char16_t>(character - u'a' + u'A') : character;
}

std::u16string ToUpper(std::u16string_view text);
std::optional<uint8_t> HexDigitValue(char16_t character);

enum class NumberBase { Decimal, Hexadecimal, SignedDecimal };

// The number at the start of the text, up to the first character that is no digit of the base.
uint64_t StringToNumber(std::u16string_view text, NumberBase base);
