#include "platform/support/config_hex.h"

#include <algorithm>

#include "platform/support/print.h"
#include "platform/support/strings.h"

namespace {

constexpr size_t kDigitsPerUnit = 4;

}  // namespace

std::u16string_view LeadingHexDigits(std::u16string_view text) {
  const auto end = std::ranges::find_if(text, [](char16_t character) { return !HexDigitValue(character); });
  return text.substr(0, static_cast<size_t>(end - text.begin()));
}

ByteVector HexStringToBuffer(std::u16string_view text) {
  const std::u16string_view digits = LeadingHexDigits(text);
  ByteVector bytes((digits.size() + 1) / 2);
  for (size_t i = 0; i < digits.size(); ++i)
    bytes[i / 2] |= *HexDigitValue(digits[digits.size() - 1 - i]) << (i % 2 * 4);
  return bytes;
}

std::u16string BufferToHexString(ByteSpan bytes) {
  return ToUpper(BytesToConfigHex(ByteVector(bytes.rbegin(), bytes.rend())));
}

std::optional<ByteVector> ConfigHexToUnicodeBuffer(std::u16string_view text) {
  const std::u16string_view digits = LeadingHexDigits(text);
  if (digits.size() % kDigitsPerUnit != 0) return std::nullopt;
  ByteWriter units;
  for (size_t i = 0; i < digits.size(); i += kDigitsPerUnit)
    units.Bytes(HexStringToBuffer(digits.substr(i, kDigitsPerUnit)));
  return units.Take();
}

std::u16string ValueToConfigHex(ByteSpan value) {
  return value.size() <= sizeof(uint64_t) ? BufferToHexString(value)
                                          : ToUpper(UnicodeToConfigHex(TextFromBytes(value)));
}

std::u16string UnicodeToConfigHex(std::u16string_view name) {
  std::u16string text;
  for (const char16_t character : name) text += FormatText(u"%04x", character);
  return text;
}

std::u16string BytesToConfigHex(ByteSpan bytes) {
  constexpr std::u16string_view kDigits = u"0123456789abcdef";
  std::u16string text;
  for (const uint8_t byte : bytes) text += {kDigits[byte >> 4], kDigits[byte & 0xF]};
  return text;
}

std::u16string StripConfigValues(std::u16string_view configuration) {
  std::u16string request;
  while (!configuration.empty()) {
    const std::u16string_view element = configuration.substr(0, configuration.find(u'&', 1));
    if (!element.starts_with(u"&VALUE=")) request += element;
    configuration.remove_prefix(element.size());
  }
  return request;
}
