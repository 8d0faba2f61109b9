// A form of hundreds of questions, whose rows get their widgets only as they come near the visible part.
#include <ranges>

#include "gui/setup/forms/control_rows.h"
#include "gui/setup/frame/layout_node.h"
#include "gui/setup/frame/node_binding.h"
#include "gui/toolkit/containers/vertical_list_container.h"
#include "gui/toolkit/widgets/label.h"
#include "gui/toolkit/widgets/switch.h"
#include "platform/support/print.h"
#include "platform/support/strings.h"
#include "tests/support/forms_driver.h"
#include "tests/support/pointer.h"
#include "tests/support/setup_fixture.h"

namespace {

constexpr uint16_t kQuestions = 1000;
// The sub-page's way back comes first.
constexpr char kBackRow[] = "Advanced\\Fixture Forms";

// Every third setting is on, so that a switch that shows another row's value shows it.
ByteVector MixedAnswers() {
  ByteVector answers(kQuestions);
  for (size_t index = 0; index < answers.size(); index += 3) answers[index] = 1;
  return answers;
}

class LongForms : public SetupFixture {
 protected:
  void SetUp() override {
    ifr::List questions;
    for (uint16_t index = 0; index < kQuestions; ++index) {
      const EFI_STRING_ID prompt = driver_.AddString(FormatText(u"Setting number %d", index));
      questions.push_back(
          ifr::Checkbox({.Id = static_cast<EFI_QUESTION_ID>(index + 1), .Offset = index, .Prompt = prompt}));
    }
    driver_.Publish({ifr::Form(1, questions)});
    EnterSetup();
    GoToTab("Advanced");
    Choose("Fixture Forms");
    WaitForAnimations();
    rows_ = Find(u"Setting number 0")->Parent->Parent;
  }

  LAYOUT_NODE& Rows() const { return *rows_.Get(); }

  size_t RowsWithWidgets() const {
    return std::ranges::count_if(Rows().Children, [](const auto& row) { return row->Widget() != nullptr; });
  }

  // What the user sees of the list holds no row that is still waiting for its widgets.
  bool ShowsOnlyWholeRows() const {
    const gfx::Rect area = Rows().View->GetBounds();
    return std::ranges::none_of(Rows().Children, [&](const auto& row) {
      const CView* placeholder = row->Placeholder.Get();
      return placeholder != nullptr && placeholder->IsVisible() && placeholder->GetBounds().Intersects(area);
    });
  }

  static std::string Setting(int index) { return "Setting number " + std::to_string(index); }

  // Each row with widgets shows its own prompt, and its own value in its switch.
  testing::AssertionResult RowsShowThemselves() const {
    for (const auto& row : Rows().Children) {
      const LAYOUT_NODE* prompt = FindNodeById(*row, RowPrompt);
      const LAYOUT_NODE* value = FindNodeById(*row, RowValue);
      if (prompt == nullptr || value == nullptr || !row->Widget()) continue;
      const std::u16string shown = prompt->WidgetAs<CLabel>()->GetText();
      const bool on = value->Item.Value().Number() != 0;
      if (shown != prompt->Item.Value().Text() || value->WidgetAs<CSwitch>()->IsOn() != on)
        return testing::AssertionFailure() << UnicodeToAsciiString(prompt->Item.Value().Text());
    }
    return testing::AssertionSuccess();
  }

  std::vector<Weak<CView>> RowWidgets() const {
    std::vector<Weak<CView>> views;
    for (const auto& row : Rows().Children) {
      if (row->Widget() != nullptr) views.emplace_back(row->View.Get());
    }
    return views;
  }

  // A row that the user sees, beyond those made at first, in one of these widgets.
  LAYOUT_NODE* FindShownRowIn(const std::vector<Weak<CView>>& widgets) const {
    const gfx::Rect area = Rows().View->GetBounds();
    for (const auto& row : Rows().Children | std::views::drop(kRowsMadeAtOnce)) {
      const CView* view = row->View.Get();
      if (view == nullptr || !area.Contains(MiddleOf(view->GetBounds()))) continue;
      if (std::ranges::any_of(widgets, [&](const auto& widget) { return widget.Get() == view; }))
        return row.Get();
    }
    return nullptr;
  }

  // The settings whose answers are no longer those they started with.
  std::vector<size_t> ChangedSettings() const {
    const ByteVector answers = MixedAnswers();
    std::vector<size_t> changed;
    for (size_t setting = 0; setting < kQuestions; ++setting) {
      const LAYOUT_NODE& value = *FindNodeById(*Rows().Children[setting + 1], RowValue);
      if (value.Item.Value().Number() != answers[setting]) changed.push_back(setting);
    }
    return changed;
  }

  static void ClickToTurn(const LAYOUT_NODE& value, bool on) {
    const gfx::Rect knob = value.View->GetBounds();
    Click({on ? knob.X + knob.Width / 4 : knob.Right() - knob.Width / 4, knob.Y + knob.Height / 2});
  }

  FormsDriver driver_{MixedAnswers()};
  Weak<LAYOUT_NODE> rows_;
};

TEST_F(LongForms, OnlyTheRowsNearTheVisiblePartAreMade) {
  EXPECT_EQ(FocusedText(), kBackRow);
  EXPECT_LT(RowsWithWidgets(), 60u);
  const int32_t full_height = Rows().WidgetAs<CVerticalListContainer>()->GetContentView().GetHeight();
  // The placeholders make the column as long as its rows will be, for the scroll bar.
  EXPECT_GT(full_height, static_cast<int32_t>(kQuestions) * 30);

  host::Press(SCAN_END);
  WaitForAnimations();
  EXPECT_EQ(FocusedText(), Setting(kQuestions - 1));
  EXPECT_TRUE(ShowsOnlyWholeRows());
  EXPECT_LT(RowsWithWidgets(), kQuestions / 4u);
  host::Press(SCAN_UP);
  EXPECT_EQ(FocusedText(), Setting(kQuestions - 2));
  host::Press(SCAN_HOME);
  WaitForAnimations();
  EXPECT_EQ(FocusedText(), kBackRow);
  host::Press(SCAN_DOWN);
  EXPECT_EQ(FocusedText(), Setting(0));
}

TEST_F(LongForms, KeysWheelAndDragsGoOnPastTheRowsMadeFirst) {
  for (int step = 0; step <= 50; ++step) host::Press(SCAN_DOWN);
  EXPECT_EQ(FocusedText(), Setting(50));
  host::Press(SCAN_UP);
  EXPECT_EQ(FocusedText(), Setting(49));
  TurnWheel(-3);
  WaitForAnimations();
  EXPECT_EQ(FocusedText(), Setting(52));
  const CView& column = Rows().WidgetAs<CVerticalListContainer>()->GetContentView();
  const int32_t top = column.GetY();
  host::Press(SCAN_PAGE_DOWN);
  WaitForAnimations();
  EXPECT_LT(column.GetY(), top - Rows().View->GetHeight() / 2);
  EXPECT_TRUE(ShowsOnlyWholeRows());

  const gfx::Rect area = Rows().View->GetBounds();
  Drag({area.X + area.Width / 2, area.Bottom() - 20}, {area.X + area.Width / 2, area.Y + 20});
  WaitForAnimations();
  EXPECT_TRUE(ShowsOnlyWholeRows());
}

// Rows that scroll far away give their widgets back, and make them again with what they show by then.
TEST_F(LongForms, RowsScrolledFarAwayGiveTheirWidgetsBack) {
  host::Press(SCAN_DOWN);
  ASSERT_EQ(FocusedText(), Setting(0));
  host::Press(u'+');
  const std::string changed = ValueOf(u"Setting number 0");
  for (int page = 0; page < 30; ++page) host::Press(SCAN_PAGE_DOWN);
  WaitForAnimations();
  EXPECT_TRUE(ShowsOnlyWholeRows());
  EXPECT_LT(RowsWithWidgets(), 2 * kRowsMadeAtOnce);
  const std::string focus = FocusedText();
  host::Press(SCAN_DOWN);
  host::Press(SCAN_UP);
  EXPECT_EQ(FocusedText(), focus);

  host::Press(SCAN_END);
  WaitForAnimations();
  EXPECT_LT(RowsWithWidgets(), 2 * kRowsMadeAtOnce);
  TurnWheel(3);
  WaitForAnimations();
  EXPECT_TRUE(ShowsOnlyWholeRows());

  host::Press(SCAN_HOME);
  WaitForAnimations();
  EXPECT_EQ(FocusedText(), kBackRow);
  EXPECT_LT(RowsWithWidgets(), 2 * kRowsMadeAtOnce);
  EXPECT_EQ(ValueOf(u"Setting number 0"), changed);
  host::Press(SCAN_DOWN);
  EXPECT_EQ(FocusedText(), Setting(0));
}

// A scroll shows the rows that it reaches in the widgets of rows that it has left, and they answer for the
// rows that they show.
TEST_F(LongForms, RowsThatAScrollReachesTakeOverTheWidgetsOfRowsItLeft) {
  const CView& column = Rows().WidgetAs<CVerticalListContainer>()->GetContentView();
  const int32_t height = column.GetHeight();
  const std::vector<Weak<CView>> made_first = RowWidgets();
  for (int page = 0; page < 6; ++page) host::Press(SCAN_PAGE_DOWN);
  EXPECT_TRUE(RowsShowThemselves());
  LAYOUT_NODE* moved = FindShownRowIn(made_first);
  ASSERT_NE(moved, nullptr);
  // Its switch changes its own setting, and not that of the row that had the widgets before.
  const LAYOUT_NODE& value = *FindNodeById(*moved, RowValue);
  const bool was_on = value.Item.Value().Number() != 0;
  ClickToTurn(value, !was_on);
  const auto setting = static_cast<size_t>(std::ranges::find(Rows().Children, moved, &Ref<LAYOUT_NODE>::Get) -
                                           Rows().Children.begin() - 1);
  EXPECT_EQ(ChangedSettings(), std::vector{setting});
  EXPECT_EQ(FocusedText(), Setting(static_cast<int>(setting)));

  host::Press(SCAN_END);
  WaitForAnimations();
  EXPECT_EQ(FocusedText(), Setting(kQuestions - 1));
  EXPECT_TRUE(ShowsOnlyWholeRows());
  EXPECT_TRUE(RowsShowThemselves());
  EXPECT_EQ(column.GetHeight(), height);
  host::Press(SCAN_UP);
  EXPECT_EQ(FocusedText(), Setting(kQuestions - 2));

  host::Press(SCAN_HOME);
  WaitForAnimations();
  EXPECT_TRUE(RowsShowThemselves());
  EXPECT_EQ(column.GetHeight(), height);
  host::Press(SCAN_DOWN);
  EXPECT_EQ(FocusedText(), Setting(0));
  EXPECT_EQ(ChangedSettings(), std::vector{setting});
}

// A row far down that a condition hides comes when the condition lets it, before its widgets are made.
using LongFormsWithConditions = SetupFixture;

TEST_F(LongFormsWithConditions, AHiddenRowThatWaitsForItsWidgetsComesWhenShown) {
  static FormsDriver driver{ByteVector(kQuestions)};
  ifr::List questions;
  for (uint16_t index = 0; index < kQuestions; ++index) {
    const EFI_STRING_ID prompt = driver.AddString(FormatText(u"Setting number %d", index));
    questions.push_back(
        ifr::Checkbox({.Id = static_cast<EFI_QUESTION_ID>(index + 1), .Offset = index, .Prompt = prompt}));
  }
  const EFI_STRING_ID last = driver.AddString(u"Shown once the first is on");
  questions.push_back(ifr::SuppressIf(
      ifr::Equals(1, 0), {ifr::Checkbox({.Id = kQuestions + 1, .Offset = kQuestions - 1, .Prompt = last})}));
  driver.Publish({ifr::Form(1, questions)});
  EnterSetup();
  GoToTab("Advanced");
  Choose("Fixture Forms");
  WaitForAnimations();
  host::Press(SCAN_DOWN);
  host::Press(u'+');
  host::Press(SCAN_END);
  WaitForAnimations();
  EXPECT_EQ(FocusedText(), "Shown once the first is on");
}

}  // namespace
