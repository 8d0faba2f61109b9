// A form of hundreds of questions, whose rows get their widgets only as they come near the visible part.
#include "gui/setup/frame/layout_node.h"
#include "gui/setup/frame/node_binding.h"
#include "gui/toolkit/containers/vertical_list_container.h"
#include "platform/support/print.h"
#include "tests/support/forms_driver.h"
#include "tests/support/setup_fixture.h"

namespace {

constexpr uint16_t kQuestions = 1000;
// The sub-page's way back comes first.
constexpr char kBackRow[] = "Advanced\\Fixture Forms";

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

  FormsDriver driver_{ByteVector(kQuestions)};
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
