/*
 * Types into edit boxes for numbers, strings and passwords and checks the text shown, the caret
 * and the values reported to the owner. The fixture stands in as the widgets' front end, so it
 * also sees when the box asks for a keyboard or refuses a value. Typing changes only the box's
 * text; Enter, a step key or the loss of focus decides whether it becomes the value, depending on
 * the box's type and attributes.
 */
#include "gui/toolkit/widgets/edit_box.h"

#include "gui/toolkit/widgets/button.h"
#include "gui/toolkit/widgets/front_end.h"
#include "tests/gui/toolkit/widget_fixture.h"

namespace {

using enum DisplayFormat;

class EditBox : public WidgetFixture, public WidgetFrontEnd {
 protected:
  // The widgets reach the front end through this global. It is cleared again before the base
  // fixture is torn down, so it never points to a destroyed object.
  EditBox() { gWidgetFrontEnd = this; }
  ~EditBox() override { gWidgetFrontEnd = nullptr; }

  // Holds the layout while the keyboard is up and is empty while it is hidden.
  void ShowKeyboardForField(KeyboardLayout layout) override { keyboard_ = layout; }
  void HideKeyboardForField() override { keyboard_.reset(); }
  bool IsKeyboardWindowPressed() override { return false; }
  void ShowInvalidRange(void*) override { ++refusals_; }

  // The boxes all go to the same place, and the new one takes the focus, so a loop over cases
  // always types into its latest box.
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
    // Lowest value, highest value, step and format. The step counts from the lowest value: with
    // {10, 200, 5}, a typed 37 is brought down to 35.
    ITEM_RANGE Range;
    // The first digit replaces the number shown, so "7" in a box with 100 is 7. That is below 10
    // and is refused, and a typed 300 is refused too instead of being cut to a byte.
    std::u16string Keys;
    // One entry for each report, even if the value did not change: plus at the top of the range
    // reports 200 again. A signed byte is widened with its sign, so 0xCF less one is reported as
    // -50 in 64 bits.
    std::vector<uint64_t> Reported;
    // A refused number gives way to the old one. Characters that the format does not know are
    // dropped, so "ag1" in hexadecimal shows A1.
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
    // Resets the count, so each case is judged by its own refusals.
    EXPECT_EQ(std::exchange(refusals_, 0), test.Refusals);
  }
}

TEST_F(EditBox, KeysEditAtTheCaret) {
  const auto string = [](std::u16string_view text) {
    return std::tuple{VALUE_STRING, ItemValue::FromText(text), ItemData{ITEM_TEXT_LIMITS{0, 20}}};
  };
  const auto number = [](uint64_t value) {
    return std::tuple{VALUE_UINT8, ItemValue::FromNumber(value),
                      ItemData{ITEM_RANGE{0, 255, 1, UnsignedDecimal}}};
  };
  // These are typed as characters, so that they are not taken for scan codes like the SCAN_ values
  // in the same lists.
  const char16_t enter = host::kEnter;
  const char16_t backspace = CHAR_BACKSPACE;
  // The shown text, with the caret as '|' where there is one.
  const struct {
    std::tuple<ITEM_VALUE_TYPE, ItemValue, ItemData> Box;
    std::vector<host::Key> Keys;
    // No '|' means that editing has not begun or that Enter has ended it. A string's first
    // character goes to the end, unless Home or an arrow has placed the caret.
    std::u16string Shown;
    // Enter reports the text even if it is unchanged. In the case with 150, Backspace makes 100
    // into 10 with the caret after the 1, and the 5 goes in there.
    std::vector<ItemValue> Committed = {};
  } cases[] = {
      {string(u"Desk"), {}, u"Desk"},
      {string(u"Desk"), {u's'}, u"Desks|"},
      {string(u"Desk"), {backspace}, u"Des|"},
      {string(u"Desk"), {SCAN_HOME, u'X'}, u"X|Desk"},
      {string(u"Desk"), {SCAN_END, SCAN_LEFT, SCAN_LEFT, u'x', u' '}, u"Dex |sk"},
      {string(u"Desk"), {SCAN_HOME, SCAN_DELETE, SCAN_DELETE}, u"|sk"},
      {string(u"Desk"), {SCAN_HOME, SCAN_RIGHT, backspace, backspace}, u"|esk"},
      {string(u"Desk"), {SCAN_END, SCAN_DELETE, SCAN_RIGHT}, u"Desk|"},
      {string(u""), {SCAN_HOME, SCAN_LEFT, SCAN_DELETE, backspace, u'a'}, u"a|"},
      {string(u"Desk"), {SCAN_HOME, u'A', enter}, u"ADesk", {ItemValue::FromText(u"ADesk")}},
      {string(u"Desk"), {SCAN_HOME, enter, u'!'}, u"Desk!|", {ItemValue::FromText(u"Desk")}},
      {number(100), {}, u"100"},
      {number(100), {SCAN_HOME, SCAN_DELETE, u'2'}, u"2|00"},
      {number(100), {SCAN_END, SCAN_LEFT, backspace, u'5', enter}, u"150", {ItemValue::FromNumber(150)}},
      {number(100), {u'+', SCAN_HOME}, u"|101"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(&test - cases);
    const auto& [type, value, data] = test.Box;
    CEditBox& box = AddBox(type, value, data, false);
    for (const host::Key& key : test.Keys) PressKey(key);
    // The cast relies on the controller of the box's content view being the text view that draws
    // its text.
    const auto& text = static_cast<const CTextView&>(*box.GetContentView().GetController());
    std::u16string shown = box.GetShownText();
    if (text.GetCaret()) shown.insert(*text.GetCaret(), u"|");
    EXPECT_EQ(shown, test.Shown);
    EXPECT_EQ(Take<ItemValue>(), test.Committed);
  }
}

TEST_F(EditBox, TheArrowsMoveOnUntilTheTextIsEdited) {
  CEditBox& first = AddBox(VALUE_STRING, ItemValue::FromText(u"one"), ITEM_TEXT_LIMITS{0, 8}, false);
  CEditBox& second = Add<CEditBox>(page_, {kEditBoxStyle, At(300, 100), ATTR_FOCUSABLE(true)}, VALUE_STRING,
                                   ItemValue::FromText(u"two"), ITEM_TEXT_LIMITS{0, 8});
  // Nothing has been typed yet, so Right leaves the first box for the one beside it.
  PressKey(SCAN_RIGHT);
  EXPECT_TRUE(second.HasFocus());
  Type(u"s");
  // The box now has an edit under way, so Left moves the caret through "twos" and the focus stays.
  PressKeys({SCAN_LEFT, SCAN_LEFT});
  EXPECT_TRUE(second.HasFocus());
  PressKey(host::kEnter);
  // Enter has ended the edit, and the arrows move between widgets again.
  PressKey(SCAN_LEFT);
  EXPECT_TRUE(first.HasFocus());

  // A password is told to its owner key by key, so its caret stays at the end.
  CEditBox& password = AddBox(VALUE_PASSWORD, ItemValue::FromText(u""), ITEM_TEXT_LIMITS{0, 8}, false);
  Type(u"ab");
  PressKey(SCAN_HOME);
  EXPECT_EQ(static_cast<const CTextView&>(*password.GetContentView().GetController()).GetCaret(), 2u);
}

TEST_F(EditBox, ATextTooLongForTheBoxShowsThePartAroundTheCaret) {
  std::u16string long_text;
  // Makes 78 letters, within the limit of 100. A part that spans two different letters occurs in
  // this text just once, so its place can be looked up later.
  for (char16_t letter = u'a'; letter <= u'z'; ++letter) long_text += std::u16string(3, letter);
  CEditBox& box = AddBox(VALUE_STRING, ItemValue::FromText(long_text), ITEM_TEXT_LIMITS{0, 100}, false);
  const auto& text = static_cast<const CTextView&>(*box.GetContentView().GetController());
  // Besides returning the part, every look checks that it is shorter than the text and fits the
  // view.
  const auto shown_part = [&] {
    const std::u16string shown = box.GetShownText();
    EXPECT_LT(shown.size(), long_text.size());
    EXPECT_LE(text.MeasureText(shown), text.GetView().GetWidth());
    return shown;
  };
  EXPECT_TRUE(long_text.ends_with(shown_part()));
  PressKey(SCAN_HOME);
  EXPECT_TRUE(long_text.starts_with(shown_part()));
  EXPECT_EQ(text.GetCaret(), 0u);
  // The caret moves inside the part shown, and the part follows it out.
  const size_t width = box.GetShownText().size();
  // One step fewer than the part has characters, so the caret ends just before the last one and
  // the part must not have moved.
  for (size_t step = 0; step + 1 < width; ++step) PressKey(SCAN_RIGHT);
  EXPECT_TRUE(long_text.starts_with(shown_part()));
  EXPECT_EQ(text.GetCaret(), width - 1);
  PressKeys({SCAN_RIGHT, SCAN_RIGHT});
  const size_t first_shown = long_text.find(shown_part());
  ASSERT_NE(first_shown, std::u16string::npos);
  EXPECT_GT(first_shown, 0u);
  // GetCaret counts from the start of the shown part, so its place in the whole text is that plus
  // the part's own start: width - 1 steps and two more.
  EXPECT_EQ(first_shown + *text.GetCaret(), width + 1);
  PressKey(SCAN_END);
  EXPECT_TRUE(long_text.ends_with(shown_part()));
  EXPECT_EQ(text.GetCaret(), box.GetShownText().size());
}

TEST_F(EditBox, WithoutAutoCommitOnlyEnterKeepsANumber) {
  CEditBox& box =
      AddBox(VALUE_UINT8, ItemValue::FromNumber(100), ITEM_RANGE{10, 200, 5, UnsignedDecimal}, false);
  // The button gives Down somewhere to go, so that the box can lose the focus.
  AddText<CButton>(page_, {kButtonStyle, At(100, 200)}, u"Ok");
  // The steps count from the kept value 100 and not from the shortened text: three up and one down
  // by 5 make 110, which is reported once, at Enter.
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
  // Enter keeps "abc"; the d typed after it is still open when the focus leaves, and is dropped.
  Type(u"c\rd");
  PressKey(SCAN_DOWN);
  EXPECT_EQ(box.GetShownText(), u"abc");
}

TEST_F(EditBox, AClickShowsTheKeyboardAndAClickElsewhereCommits) {
  CEditBox& box = AddNumber(VALUE_UINT8, 100, {0, 200, 1, UnsignedDecimal});
  Click(Middle(box));
  EXPECT_EQ(keyboard_, KeyboardLayout::Digits);
  Type(u"5");
  // Nothing focusable is at this point, yet the click must end the edit: the 5 is reported and the
  // keyboard hidden.
  Click({600, 600});
  EXPECT_THAT(TakeNumbers(), ElementsAre(5));
  EXPECT_FALSE(keyboard_);
}

TEST_F(EditBox, AnOwnerWhoRefusesANumberPutsTheOldOneBack) {
  CEditBox& box = AddNumber(VALUE_UINT8, 100, {0, 200, 1, UnsignedDecimal});
  // The owner sets the value from inside the report, so the box must not put its own 5 back once
  // the callback returns. This callback replaces the fixture's, so events_ stays empty.
  box.SetCallback([&](void*, CONTROL_EVENT& event) {
    if (event.Code == CONTROL_EVENT_ACTIVATE) box.SetValue(ItemValue::FromNumber(100));
  });
  Type(u"5\r");
  EXPECT_EQ(box.GetShownText(), u"100");
}

TEST_F(EditBox, StringsKeepToTheirLimits) {
  CEditBox& box = AddBox(VALUE_STRING, ItemValue::FromText(u"abc"), ITEM_TEXT_LIMITS{3, 5}, false);
  // "ab" is shorter than the minimum of 3, so Enter reports nothing and the old text returns.
  Type(u"\b\r");
  EXPECT_THAT(Take<ItemValue>(), IsEmpty());
  EXPECT_EQ(box.GetShownText(), u"abc");
  // The space and the plus fill the text to 5 characters and the rest is ignored. Without
  // auto-commit, plus is a character like any other.
  Type(u" +toolong\r");
  EXPECT_THAT(Take<ItemValue>(), ElementsAre(ItemValue::FromText(u"abc +")));
}

TEST_F(EditBox, PlusOnAnAutoCommitStringTellsTheDriverWhichKeyItWas) {
  CEditBox& box = AddBox(VALUE_STRING, ItemValue::FromText(u"Auto"), ITEM_TEXT_LIMITS{0, 8}, true);
  std::vector<uint32_t> flags;
  // The flags are read during the callback, which is where an owner learns which key caused the
  // report.
  box.SetCallback([&](void*, CONTROL_EVENT&) { flags.push_back(gEditKeyFlags); });
  // Plus and minus are reported here instead of being typed; Enter reports with no flag.
  Type(u"+-\r");
  EXPECT_THAT(flags, ElementsAre(kEditKeyPlus, kEditKeyMinus, 0));
}

TEST_F(EditBox, APasswordIsMaskedBoundedAndToldKeyByKey) {
  CEditBox& box = AddBox(VALUE_PASSWORD, ItemValue::FromText(u""), ITEM_TEXT_LIMITS{0, 20}, false);
  CButton& next = AddText<CButton>(page_, {kButtonStyle, At(100, 200)}, u"Ok");
  std::u16string told;
  box.SetCallback([&](void*, CONTROL_EVENT& event) {
    EXPECT_NE(event.Code, CONTROL_EVENT_ACTIVATE);
    // The event may carry no key, so the pointer is checked before each use.
    TypedKey* key = event.Get<TypedKey>();
    // The owner refuses a character by writing into the event, which the box reads after the
    // callback returns.
    if (key != nullptr && key->Character == u'#') key->Character = TypedKey::kRejected;
    if (key != nullptr && key->Character != TypedKey::kRejected) told += key->Character;
  });
  // With '#' refused, the space and the letters a to s make 20 characters, and everything after
  // them is over the limit.
  Type(u"# abcdefghijklmnopqrstuvwxy+");
  EXPECT_EQ(box.GetShownText(), std::u16string(20, u'*'));
  // Backspace is told to the owner as well, and Enter moves on to the next widget without an
  // activate event.
  Type(u"\b\r");
  EXPECT_EQ(box.GetShownText(), std::u16string(19, u'*'));
  // The space is a password's character too: the prompt at the next start takes it.
  EXPECT_EQ(told, u" abcdefghijklmnopqrs\b");
  EXPECT_TRUE(next.HasFocus());
}

}  // namespace
