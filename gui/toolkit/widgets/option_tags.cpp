#include "gui/toolkit/widgets/option_tags.h"

#include "gui/toolkit/palette.h"
#include "platform/support/strings.h"

namespace {

constexpr size_t kKindAt = 2;
constexpr size_t kLengthAt = 4;
constexpr size_t kLengthDigits = 2;
constexpr size_t kColorAt = 7;
constexpr size_t kColorDigits = 8;
constexpr size_t kBackgroundAt = 16;
constexpr size_t kColoredTextAt = 25;
constexpr size_t kStatusTextAt = 13;
constexpr size_t kOptionsWithTag = 3;

// Anything but an upper-case hexadecimal digit counts as 0.
uint32_t ReadHex(std::u16string_view text, size_t position, size_t digits) {
  uint32_t number = 0;
  for (const char16_t character : text.substr(position, digits)) {
    number = number << 4 | (character == ToUpper(character) ? HexDigitValue(character).value_or(0) : 0);
  }
  return number;
}

std::u16string_view TaggedText(std::u16string_view option, size_t position) {
  return option.substr(position, ReadHex(option, kLengthAt, kLengthDigits));
}

bool EndsWithTag(const ITEM_OPTION_LIST& list) {
  return list.Options.size() == kOptionsWithTag && HasDropDownTag(list.Options.back());
}

}  // namespace

std::optional<ColorTag> ParseColorTag(std::u16string_view option) {
  if (!option.starts_with(u"[:C") || option.size() < kColoredTextAt) return std::nullopt;
  return ColorTag{TaggedText(option, kColoredTextAt), ReadHex(option, kColorAt, kColorDigits),
                  ReadHex(option, kBackgroundAt, kColorDigits)};
}

bool HasDropDownTag(std::u16string_view option) {
  return option.starts_with(u"[:") && option.size() >= kStatusTextAt && option[kStatusTextAt - 1] == u']';
}

std::optional<StatusTag> FindStatusTag(const ITEM_OPTION_LIST& list) {
  if (!EndsWithTag(list)) return std::nullopt;
  const std::u16string_view tag = list.Options.back();
  if (tag[kKindAt] == u'N') return std::nullopt;
  return StatusTag{TaggedText(tag, kStatusTextAt),
                   tag[kColorAt] == u'R' ? palette::kWarning : palette::kText};
}

size_t CountSelectableOptions(const ITEM_OPTION_LIST& list) {
  return list.Options.size() - (EndsWithTag(list) ? 1 : 0);
}
