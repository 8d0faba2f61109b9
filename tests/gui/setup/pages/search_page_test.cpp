#include <gmock/gmock.h>

#include "engine/data/setup_tables.h"
#include "engine/library/languages.h"
#include "engine/variables/variable_cache.h"
#include "gui/setup/forms/search.h"
#include "gui/setup/pages/advanced_frame.h"
#include "platform/support/variables.h"
#include "tests/host/variables.h"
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
