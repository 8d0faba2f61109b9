#include <gmock/gmock.h>

#include "board/monitor/sensors.h"
#include "engine/data/setup_tables.h"
#include "engine/library/languages.h"
#include "engine/variables/variable_cache.h"
#include "generated/form_ids.h"
#include "gui/setup/forms/search.h"
#include "gui/setup/frame/node_binding.h"
#include "gui/setup/pages/advanced_frame.h"
#include "platform/support/print.h"
#include "platform/support/variables.h"
#include "tests/host/variables.h"
#include "tests/support/forms_driver.h"
#include "tests/support/reference_board.h"
#include "tests/support/setup_fixture.h"

namespace {

using namespace testing;

using SearchPageTest = SetupFixture;

TEST_F(SearchPageTest, SaysOnceWhyThereIsNoResult) {
  EnterSetup();
  host::Press(SCAN_F9);
  host::Type(u"a\r");
  EXPECT_TRUE(Shows(u"A query requires a minimum of two characters."));
  host::Type(u"\r\bzzq");
  ClickText(u"OK");
  EXPECT_TRUE(Shows(u"Your Search 'ZZQ' did not match any results."));
  host::Press(host::kEnter);
  EXPECT_TRUE(Shows(u"Note:"));
  host::Press(SCAN_ESC);
  EXPECT_TRUE(IsPageShown(gAdvancedFrameTree));
}

TEST_F(SearchPageTest, AResultCanBeChangedInPlace) {
  EnterSetup();
  const std::string focus = FocusedText();
  host::Press(SCAN_F9);
  host::Type(u"cpu\r\b\b\bboot\r");
  host::SaveScreenshot("search");
  EXPECT_FALSE(Shows(u"CPU"));
  Pick("Fast Boot", u"Enabled");
  EXPECT_EQ(ReadQuestionValueAs<SETUP_VARIABLE>(kVariableSetup).FastBoot, SwitchOption::Enabled);
  host::Press(SCAN_ESC);
  EXPECT_EQ(FocusedText(), focus);
}

// The board writes a sensor's text as its row is read; a search finds the row before its page was ever shown.
TEST_F(SearchPageTest, ASensorAmongTheResultsShowsWhatItReadsNow) {
  EnterSetup();
  board::HoldSensor(HwmSensor::CpuFan, 1500);
  host::Press(SCAN_F9);
  host::Type(u"fan speed\r");
  EXPECT_EQ(ValueOf(u"CPU Fan Speed"), "1500 RPM");
}

// A search that matches many settings makes the widgets of the rows near the visible part only, and the keys
// still reach the first and the last result.
TEST_F(SearchPageTest, ManyResultsAreMadeAsTheyComeNear) {
  constexpr uint16_t kQuestions = 300;
  FormsDriver driver{ByteVector(kQuestions)};
  ifr::List questions;
  for (uint16_t index = 0; index < kQuestions; ++index) {
    const EFI_STRING_ID prompt = driver.AddString(FormatText(u"Setting number %d", index));
    questions.push_back(
        ifr::Checkbox({.Id = static_cast<EFI_QUESTION_ID>(index + 1), .Offset = index, .Prompt = prompt}));
  }
  // Search looks into the board's own formset only.
  const auto store = ifr::VarStore(ifr::kStore, driver.Guid(), "Fixture", kQuestions);
  driver.PublishRaw(ifr::Formset(kSetupFormsetGuid, {store, ifr::Form(1, questions)}));
  EnterSetup();
  host::Press(SCAN_F9);
  host::Type(u"number\r");
  const LAYOUT_NODE& results = *Find(u"Setting number 0")->Parent->Parent;
  const auto made = [&] {
    return std::ranges::count_if(results.Children, [](const auto& row) { return row->Widget() != nullptr; });
  };
  EXPECT_EQ(results.Children.size(), kQuestions);
  EXPECT_LE(made(), 2 * kRowsMadeAtOnce);
  GoTo("Setting number 0");
  host::Press(SCAN_END);
  WaitForAnimations();
  EXPECT_EQ(FocusedText(), "Setting number 299");
  EXPECT_LE(made(), 2 * kRowsMadeAtOnce);
  host::Press(SCAN_UP);
  EXPECT_EQ(FocusedText(), "Setting number 298");
  host::Press(SCAN_HOME);
  WaitForAnimations();
  EXPECT_EQ(FocusedText(), "Setting number 0");
}

TEST_F(SearchPageTest, MatchesEnglishPromptsOfPlainSettingsInAnyLanguage) {
  EnterSetup();
  const auto matches = CollectSearchMatches(u"BOOT");
  gCurrentLanguageCode = "de-DE";
  EXPECT_EQ(CollectSearchMatches(u"boot"), matches);
  // The boot order's rows are copies of a template, and the key stores are on an excluded form.
  EXPECT_THAT(CollectSearchMatches(u"Boot Option"), IsEmpty());
  EXPECT_THAT(CollectSearchMatches(u"Platform Key"), IsEmpty());
  EXPECT_TRUE(IsQueryLongEnough(u"5"));
}

}  // namespace
