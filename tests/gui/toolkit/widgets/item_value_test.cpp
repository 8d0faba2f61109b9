/*
 * Checks the conversions under the widgets, with no widget built. Item values go to text and back
 * by type and display format, option texts give up the tags in front of them, and attribute lists
 * apply the display scale. The value tests are tables run by one loop, so a new case is one more
 * row, and an empty optional stands for a refused conversion.
 */
#include "gui/toolkit/widgets/item_value.h"

#include <gtest/gtest.h>

#include "gui/toolkit/display_scale.h"
#include "gui/toolkit/widgets/attributes.h"
#include "gui/toolkit/widgets/option_tags.h"

namespace {

using enum DisplayFormat;

TEST(ItemValue, FormatsEachType) {
  const ItemValue time =
      ItemValue::FromTime({.Year = 2013, .Month = 1, .Day = 31, .Hour = 9, .Minute = 5, .Second = 7});
  const ItemValue ones = ItemValue::FromNumber(UINT64_MAX);
  // Five bytes of UTF-16 with no terminator: two whole characters and half of a third. The text
  // must end at the last whole character, which gives "hi".
  const uint8_t unterminated[] = {'h', 0, 'i', 0, '!'};
  const struct {
    ItemValue Value;
    ITEM_VALUE_TYPE Type;
    DisplayFormat Format;
    std::optional<std::u16string> Text;
  } cases[] = {
      {ones, VALUE_UINT8, Hexadecimal, u"FF"},
      {ones, VALUE_INT8, Hexadecimal, u"FFFFFFFFFFFFFFFF"},
      {ones, VALUE_INT16, SignedDecimal, u"-1"},
      {ones, VALUE_UINT64, UnsignedDecimal, u"18446744073709551615"},
      {ItemValue::FromNumber(1ull << 63), VALUE_INT64, SignedDecimal, u"-9223372036854775808"},
      {ones, VALUE_BOOLEAN, {}, u"1"},
      {time, VALUE_DATE, {}, u"01/31/2013"},
      {time, VALUE_TIME, {}, u"09:05:07"},
      {time, VALUE_SHORT_TIME, {}, u"09:05"},
      {ItemValue::FromBytes(unterminated), VALUE_STRING, {}, u"hi"},
      {ones, VALUE_NONE, {}, std::nullopt},
      {{}, VALUE_STRING, {}, std::nullopt},
  };
  for (const auto& test : cases) EXPECT_EQ(FormatItemValue(test.Value, test.Type, test.Format), test.Text);
}

// Decimal reading stops at the first character that is no digit, so "12ab" gives 12, while
// hexadecimal refuses the whole text for one stray character, as in "12g". U+0131 has the low byte
// 0x31, the code of '1', so it would pass if characters were narrowed to bytes. The long texts lie
// one past the limit: 2^64 twice, and 2^63 for the signed type.
TEST(ItemValue, ParsesExactlyOrNotAtAll) {
  const struct {
    std::u16string Text;
    ITEM_VALUE_TYPE Type;
    DisplayFormat Format;
    std::optional<uint64_t> Number;
  } cases[] = {
      {u"12ab", VALUE_UINT16, UnsignedDecimal, 12},
      {u"12ab", VALUE_UINT16, Hexadecimal, 0x12AB},
      {u"12g", VALUE_UINT16, Hexadecimal, {}},
      {u"\u0131", VALUE_UINT16, Hexadecimal, {}},
      {u" -7", VALUE_INT8, SignedDecimal, -7},
      {u"FFFFFFFFFFFFFFF1", VALUE_UINT64, Hexadecimal, 0xFFFFFFFFFFFFFFF1},
      {u"10000000000000000", VALUE_UINT64, Hexadecimal, {}},
      {u"18446744073709551616", VALUE_UINT64, UnsignedDecimal, {}},
      {u"9223372036854775808", VALUE_INT64, SignedDecimal, {}},
      {u"1", VALUE_STATIC_TEXT, {}, {}},
  };
  for (const auto& test : cases) {
    const ItemValue value = ParseItemValue(test.Text, test.Type, test.Format);
    // Number() is read only from a value that holds something, so a refused text compares as
    // nullopt and not as 0.
    EXPECT_EQ(value ? std::optional(value.Number()) : std::nullopt, test.Number);
  }
}

TEST(OptionTags, StayWithinTheirText) {
  EXPECT_FALSE(ParseColorTag(u"[:C 03 FFFF0000"));
  EXPECT_FALSE(HasDropDownTag(u"[:S 04"));
  const auto tag = ParseColorTag(u"[:C FF FFff0000 FF000000]Red");
  EXPECT_TRUE(tag->Text == u"Red");
  EXPECT_EQ(tag->TextColor, 0xFF000000) << "lower-case digits count as 0";
}

// The scale applies to bounds and width but not to the gap, which stays 100. Y is 100 * 1.333, cut
// to 133. ATTR_WIDTH(40) comes after the width of 8 in kBase and replaces it, giving 40 * 1.25 =
// 50.
TEST(AttributeList, ScalesStylesAndLetsTheLastMentionWin) {
  static constexpr Style kBase = {Bounds(100, 100, 8, 8), ATTR_GAP_X(100)};
  gScaleX = 1.25f;
  gScaleY = 1024 / 768.0f;
  const AttributeList list{kBase, ATTR_WIDTH(40)};
  EXPECT_EQ(list.Find(ATTR_X), 125);
  EXPECT_EQ(list.Find(ATTR_Y), 133);
  EXPECT_EQ(list.Find(ATTR_WIDTH), 50);
  EXPECT_EQ(list.Find(ATTR_GAP_X), 100);
  EXPECT_EQ(list.Find(ATTR_FONT_SIZE), std::nullopt);
}

}  // namespace
