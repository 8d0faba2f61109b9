#include "gui/toolkit/widgets/item_value.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/support/print.h"
#include "platform/support/strings.h"

namespace {

template <typename Record>
Record ReadPadded(std::span<const uint8_t> bytes) {
  Record record{};
  if (!bytes.empty()) std::memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof(record)));
  return record;
}

template <typename Element>
ItemValue FromElements(const Element* elements, size_t count) {
  return ItemValue::FromBytes({reinterpret_cast<const uint8_t*>(elements), count * sizeof(Element)});
}

bool AppendDigit(uint64_t& number, unsigned base, unsigned digit) {
  return !__builtin_mul_overflow(number, base, &number) && !__builtin_add_overflow(number, digit, &number);
}

std::optional<uint64_t> ParseDecimalText(std::u16string_view text, bool is_signed) {
  text.remove_prefix(std::min(text.find_first_not_of(u" \t\n\v\f\r"), text.size()));
  const bool negative = text.starts_with(u'-');
  if (negative || text.starts_with(u'+')) text.remove_prefix(1);

  uint64_t magnitude = 0;
  for (const char16_t character : text) {
    if (!IsDecimalDigit(character)) break;
    if (!AppendDigit(magnitude, 10, character - u'0')) return std::nullopt;
  }

  constexpr uint64_t kLargestSigned = std::numeric_limits<int64_t>::max();
  if (negative && magnitude > kLargestSigned + 1) return std::nullopt;
  if (!negative && is_signed && magnitude > kLargestSigned) return std::nullopt;
  return negative ? 0 - magnitude : magnitude;
}

}  // namespace

ItemValue ItemValue::FromBytes(std::span<const uint8_t> bytes) {
  ItemValue value;
  value.bytes_.assign(bytes.begin(), bytes.end());
  return value;
}

ItemValue ItemValue::FromText(std::u16string_view text) {
  // Sized once, so that growing leaves no copy of a secret behind.
  ItemValue value;
  value.bytes_.resize((text.size() + 1) * sizeof(char16_t));
  if (!text.empty()) std::memcpy(value.bytes_.data(), text.data(), text.size() * sizeof(char16_t));
  return value;
}

ItemValue ItemValue::FromNumber(uint64_t number) {
  return FromElements(&number, 1);
}

ItemValue ItemValue::FromTime(const EFI_TIME& time) {
  return FromElements(&time, 1);
}

ItemValue ItemValue::FromIds(std::span<const uint16_t> ids) {
  return FromElements(ids.data(), ids.size());
}

std::u16string ItemValue::Text() const {
  return TextFromBytes(bytes_);
}

uint64_t ItemValue::Number() const {
  return ReadPadded<uint64_t>(bytes_);
}

EFI_TIME ItemValue::Time() const {
  return ReadPadded<EFI_TIME>(bytes_);
}

std::vector<uint16_t> ItemValue::Ids() const {
  std::vector<uint16_t> ids(bytes_.size() / sizeof(uint16_t));
  if (!ids.empty()) std::memcpy(ids.data(), bytes_.data(), ids.size() * sizeof(uint16_t));
  return ids;
}

void ItemValue::Wipe() {
  for (volatile uint8_t& byte : bytes_) byte = 0;
  bytes_.clear();
}

bool IsSignedType(ITEM_VALUE_TYPE type) {
  return type >= VALUE_INT8 && type <= VALUE_INT64;
}

bool IsNumberType(ITEM_VALUE_TYPE type) {
  return IsSignedType(type) || (type >= VALUE_UINT8 && type <= VALUE_UINT64);
}

uint64_t WidenItemNumber(uint64_t number, ITEM_VALUE_TYPE type) {
  switch (type) {
    case VALUE_UINT8:
      return static_cast<uint8_t>(number);
    case VALUE_UINT16:
      return static_cast<uint16_t>(number);
    case VALUE_UINT32:
      return static_cast<uint32_t>(number);
    case VALUE_INT8:
      return static_cast<uint64_t>(static_cast<int8_t>(number));
    case VALUE_INT16:
      return static_cast<uint64_t>(static_cast<int16_t>(number));
    case VALUE_INT32:
      return static_cast<uint64_t>(static_cast<int32_t>(number));
    default:
      return number;
  }
}

uint64_t ReadIntegerItemValue(const ItemValue& value, ITEM_VALUE_TYPE type) {
  return WidenItemNumber(value.Number(), type);
}

std::optional<std::u16string> FormatItemValue(const ItemValue& value, ITEM_VALUE_TYPE type,
                                              DisplayFormat format) {
  if (!value) return std::nullopt;
  if (IsNumberType(type)) return FormatIntegerItemValue(ReadIntegerItemValue(value, type), format);
  switch (type) {
    case VALUE_STRING:
    case VALUE_OPTION:
    case VALUE_PASSWORD:
    case VALUE_STATIC_TEXT:
    case VALUE_TEXT:
      return value.Text();
    case VALUE_BOOLEAN:
      return value.Bytes().front() != 0 ? u"1" : u"0";
    case VALUE_DATE: {
      const EFI_TIME date = value.Time();
      return FormatText(u"%02d/%02d/%04d", date.Month, date.Day, date.Year);
    }
    case VALUE_TIME:
    case VALUE_SHORT_TIME:
      return FormatTimeItemValue(value.Time(), type);
    default:
      return std::nullopt;
  }
}

std::u16string FormatIntegerItemValue(uint64_t widened, DisplayFormat format) {
  switch (format) {
    case DisplayFormat::SignedDecimal:
      return IntToDecimalText(static_cast<int64_t>(widened));
    case DisplayFormat::UnsignedDecimal:
      return FormatUnsigned(widened);
    case DisplayFormat::Hexadecimal:
      return FormatText(u"%lX", widened);
  }
  return {};
}

std::u16string FormatTimeItemValue(const EFI_TIME& time, ITEM_VALUE_TYPE type) {
  if (type == VALUE_SHORT_TIME) return FormatText(u"%02d:%02d", time.Hour, time.Minute);
  return FormatText(u"%02d:%02d:%02d", time.Hour, time.Minute, time.Second);
}

std::u16string IntToDecimalText(int64_t number) {
  return FormatText(u"%ld", number);
}

size_t CountItemValueDigits(uint64_t widened, DisplayFormat format) {
  return widened == 0 ? 0 : FormatIntegerItemValue(widened, format).size();
}

ItemValue ParseItemValue(std::u16string_view text, ITEM_VALUE_TYPE type, DisplayFormat format) {
  if (type == VALUE_STRING || type == VALUE_OPTION || type == VALUE_PASSWORD)
    return ItemValue::FromText(text);
  if (!IsNumberType(type)) return {};
  const std::optional<uint64_t> number =
      format == DisplayFormat::Hexadecimal ? ParseHexText(text) : ParseDecimalText(text, IsSignedType(type));
  return number ? ItemValue::FromNumber(*number) : ItemValue();
}

std::optional<uint64_t> ParseHexText(std::u16string_view text) {
  uint64_t number = 0;
  for (const char16_t character : text) {
    const std::optional<uint8_t> digit = HexDigitValue(character);
    if (!digit || !AppendDigit(number, 16, *digit)) return std::nullopt;
  }
  return number;
}
