// The value that a widget shows, the data that describes its item, and the conversions to and from text.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/uefi/base.h"

// How a widget reads, shows and parses its value.
enum ITEM_VALUE_TYPE : uint32_t {
  VALUE_NONE = 0,
  VALUE_UINT8 = 101,
  VALUE_UINT16 = 102,
  VALUE_UINT32 = 103,
  VALUE_UINT64 = 104,
  VALUE_STRING = 105,
  VALUE_OPTION = 106,  // an option's index for lists and drop-downs, its text everywhere else
  VALUE_BOOLEAN = 107,
  VALUE_DATE = 108,
  VALUE_TIME = 109,
  VALUE_INT8 = 110,
  VALUE_INT16 = 111,
  VALUE_INT32 = 112,
  VALUE_INT64 = 113,
  VALUE_PASSWORD = 114,
  VALUE_STATIC_TEXT = 115,  // shown, never parsed
  VALUE_SHORT_TIME = 116,   // without seconds
  VALUE_TEXT = 117,         // shown, never parsed
  VALUE_ID_LIST = 202,      // the ids of a scroll panel's children
};

// Which item data a page builds for a widget.
enum ITEM_DATA_KIND : uint32_t {
  DATA_NONE = 0,
  DATA_BOARD_RANGE = 111,  // a range that follows from the item's code
  DATA_TEXT_LIMITS = 201,
  DATA_OPTION_LIST = 202,
  DATA_SIGNED_RANGE8 = 204,
  DATA_SIGNED_RANGE16 = 205,
  DATA_SIGNED_RANGE32 = 206,
  DATA_SIGNED_RANGE64 = 207,
  DATA_UNSIGNED_RANGE8 = 208,
  DATA_UNSIGNED_RANGE16 = 209,
  DATA_UNSIGNED_RANGE32 = 210,
  DATA_UNSIGNED_RANGE64 = 211,
  DATA_PROGRESS = 212,
};

// The display flags of a numeric question.
enum class DisplayFormat : uint8_t { SignedDecimal = 0x00, UnsignedDecimal = 0x10, Hexadecimal = 0x20 };

// A value in its stored form. It owns its bytes, and no reading of it goes past them. Without bytes it stands
// for "no value".
class ItemValue {
 public:
  ItemValue() = default;
  static ItemValue FromBytes(std::span<const uint8_t> bytes);
  static ItemValue FromText(std::u16string_view text);  // with its terminator
  static ItemValue FromNumber(uint64_t number);         // 8 bytes; also for indexes and booleans
  static ItemValue FromTime(const EFI_TIME& time);
  static ItemValue FromIds(std::span<const uint16_t> ids);

  explicit operator bool() const { return !bytes_.empty(); }
  bool operator==(const ItemValue&) const = default;

  std::span<const uint8_t> Bytes() const { return bytes_; }
  std::u16string Text() const;
  uint64_t Number() const;  // the first 8 bytes or fewer, zero-extended
  EFI_TIME Time() const;
  std::vector<uint16_t> Ids() const;

  // Empties a value that held a secret.
  void Wipe();

 private:
  std::vector<uint8_t> bytes_;
};

// In characters.
struct ITEM_TEXT_LIMITS {
  uint16_t Minimum = 0;
  uint16_t Maximum = 0;

  bool operator==(const ITEM_TEXT_LIMITS&) const = default;
};

struct ITEM_OPTION_LIST {
  std::vector<std::u16string> Options;
  std::optional<std::u16string> Title = {};  // a drop-down shows it in place of the chosen option

  bool operator==(const ITEM_OPTION_LIST&) const = default;
};

// The limits are read with the width and the sign of the widget's value type.
struct ITEM_RANGE {
  uint64_t Minimum = 0;
  uint64_t Maximum = 0;
  uint64_t Step = 0;
  DisplayFormat Format = DisplayFormat::SignedDecimal;

  bool operator==(const ITEM_RANGE&) const = default;
};

using ItemData = std::variant<std::monostate, ITEM_TEXT_LIMITS, ITEM_OPTION_LIST, ITEM_RANGE>;

bool IsNumberType(ITEM_VALUE_TYPE type);
bool IsSignedType(ITEM_VALUE_TYPE type);

// Cuts the number to the type's width and extends it to 64 bits, with its sign if the type has one.
uint64_t WidenItemNumber(uint64_t number, ITEM_VALUE_TYPE type);
uint64_t ReadIntegerItemValue(const ItemValue& value, ITEM_VALUE_TYPE type);

// Nothing for no value and for a type that has no text. Passwords come out in the clear.
std::optional<std::u16string> FormatItemValue(const ItemValue& value, ITEM_VALUE_TYPE type,
                                              DisplayFormat format = DisplayFormat::SignedDecimal);
std::u16string FormatIntegerItemValue(uint64_t widened, DisplayFormat format);
std::u16string FormatTimeItemValue(const EFI_TIME& time, ITEM_VALUE_TYPE type);
std::u16string IntToDecimalText(int64_t number);

// A minus sign counts as a digit; zero has none.
size_t CountItemValueDigits(uint64_t widened, DisplayFormat format);

// Numbers come back as 8 bytes, whatever the type's width. No value when the number does not fit 64 bits,
// or when the type cannot be parsed.
ItemValue ParseItemValue(std::u16string_view text, ITEM_VALUE_TYPE type, DisplayFormat format);
std::optional<uint64_t> ParseHexText(std::u16string_view text);
