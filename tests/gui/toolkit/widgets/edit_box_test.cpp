#include "gui/toolkit/widgets/edit_box.h"

#include "gui/toolkit/widgets/button.h"
#include "gui/toolkit/widgets/front_end.h"
#include "tests/gui/toolkit/widget_fixture.h"

namespace {

using enum DisplayFormat;

class EditBox : public WidgetFixture, public WidgetFrontEnd {
 protected:
  EditBox() { gWidgetFrontEnd = this; }
  ~EditBox() override { gWidgetFrontEnd = nullptr; }

  void ShowKeyboardForField(KeyboardLayout layout) override { keyboard_ = layout; }
  void HideKeyboardForField() override { keyboard_.reset(); }
  bool IsKeyboardWindowPressed() override { return false; }
  void ShowInvalidRange(void*) override { ++refusals_; }

  CEditBox& AddBox(ITEM_VALUE_TYPE type, ItemValue value, ItemData data, bool auto_commit) {
    auto& box = Add<CEditBox>(
        page_, {kEditBoxStyle, At(100, 100), ATTR_FOCUSABLE(true), ATTR_AUTO_COMMIT(auto_commit)}, type,
        std::move(value), std::move(data));
    Focus(box);
    return box;
  }

  CEditBox& AddNumber(ITEM_VALUE_TYPE type, uint64_t value, ITEM_RANGE range) {
    return AddBox(type, ItemValue::FromNumber(value), range, true);
  }

  std::optional<KeyboardLayout> keyboard_;
  int refusals_ = 0;
};

TEST_F(EditBox, CommitsWhatTheRangeAllows) {
  const struct {
    ITEM_VALUE_TYPE Type;
    uint64_t Start;
    ITEM_RANGE Range;
    std::u16string Keys;
    std::vector<uint64_t> Reported;
    std::u16string Shown;
    int Refusals = 0;
  } cases[] = {
      {VALUE_UINT8, 100, {10, 200, 5, UnsignedDecimal}, u"37\r", {35}, u"35"},
      {VALUE_UINT8, 100, {10, 200, 5, UnsignedDecimal}, u"7\r", {}, u"100", 1},
      {VALUE_UINT8, 100, {0, 255, 1, UnsignedDecimal}, u"300\r", {}, u"100", 1},
      {VALUE_UINT8, 195, {10, 200, 5, UnsignedDecimal}, u"++", {200, 200}, u"200"},
      {VALUE_UINT8, 0, {0, 255, 1, UnsignedDecimal}, u"-", {0}, u"0"},
      {VALUE_UINT8, 5, {0, 255, 1, Hexadecimal}, u"\bag1\r", {0xA1}, u"A1"},
      {VALUE_INT8, 0, {0xCE, 50, 1, SignedDecimal}, u"7\r", {7}, u"7"},
      {VALUE_INT8, 0xCF, {0xCE, 50, 1, SignedDecimal}, u"--", {uint64_t(-50), uint64_t(-50)}, u"-50"},
      {VALUE_UINT64,
       0,
       {0, UINT64_MAX, 1, Hexadecimal},
       u"FFFFFFFFFFFFFFF1\r",
       {~uint64_t{0xE}},
       u"FFFFFFFFFFFFFFF1"},
      {VALUE_UINT64,
       UINT64_MAX,
       {0, UINT64_MAX, 1, UnsignedDecimal},
       u"+",
       {UINT64_MAX},
       u"18446744073709551615"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(&test - cases);
    CEditBox& box = AddNumber(test.Type, test.Start, test.Range);
    Type(test.Keys);
    EXPECT_EQ(TakeNumbers(), test.Reported);
    EXPECT_EQ(box.GetShownText(), test.Shown);
    EXPECT_EQ(std::exchange(refusals_, 0), test.Refusals);
  }
}

TEST_F(EditBox, ANumberShowsTheCaretOnlyWhileItIsTyped) {
  CEditBox& number = AddNumber(VALUE_UINT8, 100, {0, 255, 1, UnsignedDecimal});
  const auto& text = static_cast<const CTextView&>(*number.GetContentView().GetController());
  EXPECT_EQ(text.GetCaret(), std::nullopt);
  Type(u"4");
  EXPECT_EQ(text.GetCaret(), 1u);

  CEditBox& words = AddBox(VALUE_STRING, ItemValue::FromText(u"Desk"), ITEM_TEXT_LIMITS{0, 20}, false);
  EXPECT_EQ(static_cast<const CTextView&>(*words.GetContentView().GetController()).GetCaret(), 4u);
}

TEST_F(EditBox, WithoutAutoCommitOnlyEnterKeepsANumber) {
  CEditBox& box =
      AddBox(VALUE_UINT8, ItemValue::FromNumber(100), ITEM_RANGE{10, 200, 5, UnsignedDecimal}, false);
  AddText<CButton>(page_, {kButtonStyle, At(100, 200)}, u"Ok");
  Type(u"\b+++-\r");
  EXPECT_THAT(TakeNumbers(), ElementsAre(110));
  Type(u"\b");
  PressKey(SCAN_DOWN);
  EXPECT_THAT(TakeNumbers(), IsEmpty());
  EXPECT_EQ(box.GetShownText(), u"110");
}

TEST_F(EditBox, AStringThatRevertsOnBlurIsKeptOnlyByEnter) {
  CEditBox& box = AddBox(VALUE_STRING, ItemValue::FromText(u"ab"), ITEM_TEXT_LIMITS{0, 8}, false);
  box.ApplyAttributes({ATTR_REVERT_ON_BLUR(true)});
  AddText<CButton>(page_, {kButtonStyle, At(100, 200)}, u"Ok");
  Type(u"c\rd");
  PressKey(SCAN_DOWN);
  EXPECT_EQ(box.GetShownText(), u"abc");
}

TEST_F(EditBox, AClickShowsTheKeyboardAndAClickElsewhereCommits) {
  CEditBox& box = AddNumber(VALUE_UINT8, 100, {0, 200, 1, UnsignedDecimal});
  Click(Middle(box));
  EXPECT_EQ(keyboard_, KeyboardLayout::Digits);
  Type(u"5");
  Click({600, 600});
  EXPECT_THAT(TakeNumbers(), ElementsAre(5));
  EXPECT_FALSE(keyboard_);
}

TEST_F(EditBox, AnOwnerWhoRefusesANumberPutsTheOldOneBack) {
  CEditBox& box = AddNumber(VALUE_UINT8, 100, {0, 200, 1, UnsignedDecimal});
  box.SetCallback([&](void*, CONTROL_EVENT& event) {
    if (event.Code == CONTROL_EVENT_ACTIVATE) box.SetValue(ItemValue::FromNumber(100));
  });
  Type(u"5\r");
  EXPECT_EQ(box.GetShownText(), u"100");
}

TEST_F(EditBox, StringsKeepToTheirLimits) {
  CEditBox& box = AddBox(VALUE_STRING, ItemValue::FromText(u"abc"), ITEM_TEXT_LIMITS{3, 5}, false);
  Type(u"\b\r");
  EXPECT_THAT(Take<ItemValue>(), IsEmpty());
  EXPECT_EQ(box.GetShownText(), u"abc");
  Type(u" +toolong\r");
  EXPECT_THAT(Take<ItemValue>(), ElementsAre(ItemValue::FromText(u"abc +")));
}

TEST_F(EditBox, PlusOnAnAutoCommitStringTellsTheDriverWhichKeyItWas) {
  CEditBox& box = AddBox(VALUE_STRING, ItemValue::FromText(u"Auto"), ITEM_TEXT_LIMITS{0, 8}, true);
  std::vector<uint32_t> flags;
  box.SetCallback([&](void*, CONTROL_EVENT&) { flags.push_back(gEditKeyFlags); });
  Type(u"+-\r");
  EXPECT_THAT(flags, ElementsAre(kEditKeyPlus, kEditKeyMinus, 0));
}

TEST_F(EditBox, APasswordIsMaskedBoundedAndToldKeyByKey) {
  CEditBox& box = AddBox(VALUE_PASSWORD, ItemValue::FromText(u""), ITEM_TEXT_LIMITS{0, 20}, false);
  CButton& next = AddText<CButton>(page_, {kButtonStyle, At(100, 200)}, u"Ok");
  std::u16string told;
  box.SetCallback([&](void*, CONTROL_EVENT& event) {
    EXPECT_NE(event.Code, CONTROL_EVENT_ACTIVATE);
    TypedKey* key = event.Get<TypedKey>();
    if (key != nullptr && key->Character == u'#') key->Character = TypedKey::kRejected;
    if (key != nullptr && key->Character != TypedKey::kRejected) told += key->Character;
  });
  Type(u"# abcdefghijklmnopqrstuvwxy+");
  EXPECT_EQ(box.GetShownText(), std::u16string(20, u'*'));
  Type(u"\b\r");
  EXPECT_EQ(box.GetShownText(), std::u16string(19, u'*'));
  EXPECT_EQ(told, u"abcdefghijklmnopqrst\b");
  EXPECT_TRUE(next.HasFocus());
}

}  // namespace
