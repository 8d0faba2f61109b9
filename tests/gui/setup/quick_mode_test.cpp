/*
 * Checks quick mode, the one-page view of setup, and its way to the advanced frame, the boot menu,
 * the change review and the clock page. The tests enter in quick mode, most of them with twelve
 * boot targets stored beforehand, and act by key, click or drag. Changes stay pending until
 * SaveAndExit or a confirmed F10, after which the tests read the stored variables, the boot order
 * or the change log. The language and the clock are stored without that step.
 */
#include "gui/setup/pages/quick_mode.h"

#include <gmock/gmock.h>

#include "engine/variables/variable_cache.h"

#include "board/monitor/sensors.h"
#include "engine/library/languages.h"
#include "generated/board_variables.h"
#include "gui/setup/dialogs/change_log.h"
#include "gui/setup/pages/advanced_frame.h"
#include "platform/support/services.h"
#include "platform/support/strings.h"
#include "platform/support/variables.h"
#include "tests/host/graphics.h"
#include "tests/support/boot_targets.h"
#include "tests/support/reference_board.h"
#include "tests/support/setup_fixture.h"

using namespace std::chrono_literals;
using testing::ElementsAre;

namespace {

constexpr gfx::Point kClock{100, 60};

class QuickMode : public SetupFixture {
 protected:
  // Targets 1 to 12, in falling order; 11 is hidden. Each returns to setup when it is started.
  static void EnterWithTargets() {
    StartBoard();
    std::vector<uint16_t> order;
    for (uint16_t number = 12; number > 0; --number) {
      AddBootTarget(number, {.Attributes = LOAD_OPTION_ACTIVE | (number == 11 ? LOAD_OPTION_HIDDEN : 0),
                             .ExitStatus = EFI_SUCCESS});
      order.push_back(number);
    }
    StoreBootOrder(order);
    EnterSetup(StartModeOption::Quick);
  }

  // The text must be on the shown page, as the result of Find is used unchecked. The point is a
  // snapshot and does not follow a row that moves later.
  static gfx::Point PlaceOf(std::u16string_view text) { return MiddleOf(Find(text)->View->GetBounds()); }

  // The second of run time lets the confirmed save finish before a test reads the variables.
  static void SaveAndExit() {
    host::Press(SCAN_F10);
    ClickText(u"Ok");
    host::RunFor(1s);
  }

  static EFI_TIME Now() {
    EFI_TIME now{};
    gRT->GetTime(&now, nullptr);
    return now;
  }
};

TEST_F(QuickMode, ShowsTheBoardAndFollowsItsSensors) {
  EnterWithTargets();
  EXPECT_TRUE(Shows(u"VYX Q200X-LTD SERIES    BIOS Ver. 1201"));
  // The sensor counts in tenths of a degree: 710 is shown as 71°C. The three seconds that follow
  // give the page time to take the reading up.
  board::HoldSensor(HwmSensor::CpuTemperature, 710);
  host::RunFor(3s);
  host::SaveScreenshot("quick mode");
  EXPECT_TRUE(Shows(u"71°C"));

  host::Press(SCAN_F7);
  EXPECT_EQ(CurrentFormTitle(), "Main");
  EXPECT_FALSE(IsPageShown(gQkModePageTree));
}

// Appends to areas without clearing it, so calls for several widget types can fill one list. A
// node without a view adds nothing itself, but its children are still visited.
void CollectWidgets(const LAYOUT_NODE& node, WIDGET_TYPE type, std::vector<gfx::Rect>& areas) {
  if (node.WidgetType == type && node.View) areas.push_back(node.View->GetBounds());
  for (const auto& child : node.Children) CollectWidgets(*child, type, areas);
}

gfx::Rect DrawnArea(const host::BltRectangle& blt) {
  return {static_cast<int32_t>(blt.X), static_cast<int32_t>(blt.Y), static_cast<int32_t>(blt.Width),
          static_cast<int32_t>(blt.Height)};
}

// Held, the load stays, and with it every reading: what draws then is what moves by itself, and beneath a
// pop-up not even the fans turn.
TEST_F(QuickMode, AtRestOnlyTheFansTheGraphAndTheClockDraw) {
  EnterWithTargets();
  board::HoldSensor(HwmSensor::CpuTemperature, 450);
  host::RunFor(3s);
  std::vector<gfx::Rect> moving;
  for (const WIDGET_TYPE type : {WIDGET_ANIMATED_IMAGE, WIDGET_FAN_CURVE_PREVIEW, WIDGET_CLOCK})
    CollectWidgets(*gQkModePageTree.Get(), type, moving);
  // Drops what was drawn while the held reading settled, so that the next three seconds hold
  // drawing at rest only.
  host::Blts().clear();
  host::RunFor(3s);
  // With no drawing at all the loop below would pass without having checked anything.
  ASSERT_FALSE(host::Blts().empty());
  for (const host::BltRectangle& blt : host::Blts()) {
    const gfx::Rect drawn = DrawnArea(blt);
    // Each drawn rectangle must lie whole within one moving widget; merely touching it is not
    // enough.
    EXPECT_TRUE(std::ranges::any_of(moving, [&](const gfx::Rect& area) { return area.Contains(drawn); }))
        << drawn.X << "," << drawn.Y << " " << drawn.Width << "x" << drawn.Height;
  }

  std::vector<gfx::Rect> fans;
  // Taken before F8, while the quick mode page is still the one shown.
  CollectWidgets(*gQkModePageTree.Get(), WIDGET_ANIMATED_IMAGE, fans);
  host::Press(SCAN_F8);
  ASSERT_FALSE(IsPageShown(gQkModePageTree));
  // Lets the pop-up finish opening, as its own drawing may cross the fans. After that, no drawing
  // at all is a pass as well.
  host::RunFor(1s);
  host::Blts().clear();
  host::RunFor(2s);
  for (const host::BltRectangle& blt : host::Blts()) {
    EXPECT_TRUE(
        std::ranges::none_of(fans, [&](const gfx::Rect& fan) { return fan.Intersects(DrawnArea(blt)); }));
  }
}

// Quick mode opens without the advanced frame, which is built on the way there and then kept as the user
// leaves it.
TEST_F(QuickMode, TheAdvancedFrameOpensOnMainAtFirstAndWhereItWasLeftAfter) {
  EnterWithTargets();
  EXPECT_FALSE(gAdvancedFrameTree);

  host::Press(SCAN_F7);
  EXPECT_EQ(CurrentFormTitle(), "Main");
  // The first row, as in a setup that starts in advanced mode.
  EXPECT_EQ(FocusedText(), "System Language");
  GoToTab("Advanced");
  // Goes to quick mode and back again; the frame must still be on Advanced, not on Main.
  host::Press({SCAN_F7, SCAN_F7});
  EXPECT_EQ(CurrentFormTitle(), "Advanced");
}

TEST_F(QuickMode, TheKeyboardReachesEveryCard) {
  EnterWithTargets();
  std::vector<std::string> visited;
  // There are eight stops, one of them without text; the ninth press shows that the focus comes
  // round to the first.
  for (int key = 0; key < 9; ++key) {
    host::Press(u'\t');
    visited.push_back(FocusedText());
  }
  EXPECT_THAT(visited, ElementsAre("English", "Disabled", "Nimbo Control", "Normal", "Switch all",
                                   "Boot Menu(F8)", "Default(F5)", "", "English"));
}

TEST_F(QuickMode, ADraggedOrderIsSavedWithTheHiddenOptionIntact) {
  EnterWithTargets();
  std::vector<uint16_t> expected = ReadBootOrder();
  EXPECT_FALSE(Shows(u"Target 11"));
  ClickText(u"Switch all");
  Drag(PlaceOf(u"Target 9"), PlaceOf(u"Target 12"));
  host::SaveScreenshot("quick mode boot list");
  Choose("Target 8");
  // Among the visible targets the drag turns 12, 10, 9, 8, 7 into 9, 12, 10, 8, 7, and the plus
  // then lifts 8 over 10: 9, 12, 8, 10, 7.
  host::Press(u'+');
  SaveAndExit();

  std::vector<uint16_t> saved = ReadBootOrder();
  EXPECT_THAT(saved, testing::UnorderedElementsAreArray(expected));
  // The comparison above has shown that 11 is still stored. Its place is left open, so it is taken
  // out before the order is checked.
  std::erase(saved, 11);
  EXPECT_THAT(std::vector(saved.begin(), saved.begin() + 5), ElementsAre(9, 12, 8, 10, 7));
}

TEST_F(QuickMode, TheBootMenuStartsTheEntryThatItNames) {
  EnterWithTargets();
  Drag(PlaceOf(u"Target 9"), PlaceOf(u"Target 12"));
  // Passes through the advanced frame and back, with the drag still unsaved.
  host::Press({SCAN_F7, SCAN_F7});
  ClickText(u"Boot Menu(F8)");
  host::SaveScreenshot("boot menu");
  const auto names =
      std::get<ITEM_OPTION_LIST>(FindNodeById(*gShownPageNode.Get(), 1)->Item.ShownData).Options;
  // Counts the steps from the list's own names, so the test holds whichever order the menu uses.
  // Target 10 must be among them, as the loop has no other end.
  for (auto row = names.begin(); *row != u"Target 10"; ++row) host::Press(SCAN_DOWN);
  host::Press(host::kEnter);
  host::RunFor(1s);
  EXPECT_THAT(StartedOptions(), ElementsAre(10));
  // The target returns EFI_SUCCESS, and quick mode is then shown again.
  EXPECT_TRUE(IsPageShown(gQkModePageTree));
}

TEST_F(QuickMode, F8OpensTheBootMenuOnlyInQuickModeAndWhileTheBoardAllowsIt) {
  EnterWithTargets();
  // F7 leads to the advanced frame, where F8 must do nothing. The same two keys from there lead
  // back to quick mode and open the menu.
  host::Press({SCAN_F7, SCAN_F8});
  EXPECT_TRUE(IsPageShown(gAdvancedFrameTree));
  host::Press({SCAN_F7, SCAN_F8});
  EXPECT_TRUE(Shows(u"Boot Menu"));
  EXPECT_FALSE(IsPageShown(gQkModePageTree));

  host::Press(SCAN_ESC);
  // The record is changed while setup runs; the next F8 must already follow it.
  auto items = *ReadRecordVariable<SI_BOARD_ITEM_CONTROL>();
  items.BootMenuKeyEnabled = 0;
  ASSERT_EQ(WriteRecordVariable(items), EFI_SUCCESS);
  host::Press(SCAN_F8);
  EXPECT_TRUE(IsPageShown(gQkModePageTree));
}

TEST_F(QuickMode, TuningLightingAndMemoryProfileAreSaved) {
  EnterSetup(StartModeOption::Quick);
  ClickText(u"Normal");
  // The pending tuning mode must outlast a visit to the advanced frame.
  host::Press({SCAN_F7, SCAN_F7});
  EXPECT_TRUE(Shows(u"Vemo Optimal"));
  host::Press({SCAN_F4, SCAN_UP});
  host::SaveScreenshot("lighting");
  host::Press(host::kEnter);
  Click({80, 405});
  host::Press({SCAN_HOME, host::kEnter});
  EXPECT_TRUE(Shows(u"Profile#1"));
  SaveAndExit();

  EXPECT_EQ(ReadRecordVariable<SETUP_VARIABLE>()->TuningMode, TuningModeOption::Optimal);
  EXPECT_EQ(ReadRecordVariable<OCMR_SETTINGS>()->PerformanceTuning, 1);
  EXPECT_NE(ReadRecordVariable<OCMR_SETTINGS>()->MemoryProfile, 0);
  EXPECT_EQ(ReadRecordVariable<SETUP_LED_DATA>()->Working, 0);
  EXPECT_EQ(ReadRecordVariable<SETUP_LED_DATA>()->Sleeping, 0);
}

TEST_F(QuickMode, TheReviewAndTheLogListWhatATuningProfileAndADragChange) {
  EnterWithTargets();
  ClickText(u"Normal");
  ClickText(u"Switch all");
  Drag(PlaceOf(u"Target 9"), PlaceOf(u"Target 12"));
  host::Press(SCAN_F10);
  WaitForAnimations();
  // Taken while the review is open and the changes are pending, to be compared with the stored log
  // after the save.
  const std::vector<std::u16string> listed = BuildChangeLogText();
  // Other changes may be listed too. The boot order names just the first three visible targets, as
  // the drag leaves those after them in their places.
  EXPECT_THAT(listed,
              testing::IsSupersetOf<std::u16string>(
                  {u"Performance Tuning [Disabled]->[Enabled]", u"QK System Tuning [Normal]->[Vemo Optimal]",
                   u"Boot order [Target 12, Target 10, Target 9]->[Target 9, Target 12, Target 10]"}));
  ClickText(u"Ok");
  host::RunFor(1s);
  const std::vector<std::u16string> log = ReadChangeLog();
  ASSERT_FALSE(log.empty());
  // The log's first line is skipped, as it has no counterpart in the review.
  EXPECT_EQ(std::vector(log.begin() + 1, log.end()), listed);
}

TEST_F(QuickMode, ALongBootOrderReadsWholeInTheReviewAndEndsAtAWholeNameInTheLog) {
  EnterWithTargets();
  // The last target goes first: every place changes.
  ByteVector order = GetCachedVariableCopy(kVariableBootOrder);
  // The order is held as bytes, two for each target, so the last two bytes move to the front: 12,
  // 11, ..., 1 becomes 1, 12, 11, ..., 2.
  std::ranges::rotate(order, order.end() - sizeof(uint16_t));
  // Changes the cached order only, which makes it a pending change like one made on the page.
  ASSERT_EQ(gVariableCache.Replace(kVariableBootOrder, order), EFI_SUCCESS);
  host::Press(SCAN_F10);
  WaitForAnimations();
  host::SaveScreenshot("change_review_boot_order");
  // Target 11 is hidden and is named on neither side.
  const std::u16string before =
      u"Target 12, Target 10, Target 9, Target 8, Target 7, Target 6, Target 5, "
      u"Target 4, Target 3, Target 2, Target 1";
  const std::u16string after =
      u"Target 1, Target 12, Target 10, Target 9, Target 8, Target 7, Target 6, "
      u"Target 5, Target 4, Target 3, Target 2";
  EXPECT_THAT(BuildChangeLogText(), testing::Contains(u"Boot order [" + before + u"]->[" + after + u"]"));
  ClickText(u"Ok");
  host::RunFor(1s);
  const std::vector<std::u16string> log = ReadChangeLog();
  ASSERT_EQ(log.size(), 2);
  EXPECT_LE(log[1].size(), 99);
  const std::string record(log[1].begin(), log[1].end());
  // Both sides must name at least two targets in full and then give the number left out; a name
  // cut in the middle does not match.
  EXPECT_THAT(record, testing::MatchesRegex(R"(Boot order \[Target 12, (Target [0-9]+, )+[0-9]+ more\]->)"
                                            R"(\[Target 1, (Target [0-9]+, )+[0-9]+ more\])"));
}

TEST_F(QuickMode, LoadingDefaultsDropsWhatIsPending) {
  EnterWithTargets();
  ClickText(u"Normal");
  // The place of the first row, kept from before the drag. Once the defaults are loaded, Target 9
  // must no longer stand there.
  const gfx::Point first = PlaceOf(u"Target 12");
  Drag(PlaceOf(u"Target 9"), first);
  host::Press(SCAN_F5);
  ClickText(u"Ok");
  EXPECT_TRUE(Shows(u"Normal"));
  EXPECT_NE(PlaceOf(u"Target 9"), first);
}

TEST_F(QuickMode, ALanguageIsStoredAtOnceAndAClickBesideTheListChoosesNone) {
  EnterSetup(StartModeOption::Quick);
  ClickText(u"English");
  host::SaveScreenshot("languages");
  Click({600, 600});
  EXPECT_TRUE(IsPageShown(gQkModePageTree));

  ClickText(u"English");
  host::Press({SCAN_END, host::kEnter});
  EXPECT_EQ(ReadPlatformLanguage(), "ko-KR");
  EXPECT_TRUE(Shows(u"부팅 우선순위"));
  EXPECT_TRUE(Shows(u"VYX Q200X-LTD SERIES    BIOS 버전 1201"));
  host::Press(SCAN_F7);
  EXPECT_TRUE(Shows(u"시스템 언어"));

  // Quitting without saving leaves the language as it was stored.
  host::Press({SCAN_ESC, host::kEnter});
  EXPECT_EQ(ReadPlatformLanguage(), "ko-KR");
  EXPECT_EQ(gCurrentLanguageCode, "ko-KR");
  EXPECT_TRUE(Shows(u"설정 열기"));
}

TEST_F(QuickMode, TheClockPageRunsUntilTypingAndKeepsTheDateReal) {
  EnterSetup(StartModeOption::Quick);
  // Finds the seconds as the third child from the end of the shown page, so the lambda depends on
  // the page's layout and works only while the clock page is open.
  const auto seconds = [] { return gShownPageNode->Children.end()[-3]->Item.ShownValue; };
  Click(kClock);
  const ItemValue before = seconds();
  host::RunFor(2s);
  EXPECT_NE(seconds(), before);
  // Typing stops the running clock. The year 2105 is beyond the range and ends up as 2097.
  host::Type(u"1\t31\t2105\r");
  const ItemValue frozen = seconds();
  // Two steps left lead from the year back to the month. February 2097 has 28 days, so the day
  // falls from 31 to 28.
  host::Press({SCAN_LEFT, SCAN_LEFT});
  host::Type(u"2\r");
  host::RunFor(2s);
  host::SaveScreenshot("clock page");
  EXPECT_EQ(seconds(), frozen);
  ClickText(u"Save");
  EXPECT_EQ(FormatItemValue(ItemValue::FromTime(Now()), VALUE_DATE), u"02/28/2097");

  Click(kClock);
  host::Type(u"7\r");
  ClickText(u"Cancel");
  EXPECT_EQ(Now().Month, 2);

  // Makes the firmware refuse the new time, so that Save has to report it.
  gRT->SetTime = [](const EFI_TIME*) { return EFI_DEVICE_ERROR; };
  Click(kClock);
  ClickText(u"Save");
  EXPECT_TRUE(Shows(u"The date and time could not be set"));
}

// A clock entry brings a value out of its field's range into it, and refuses nothing.
TEST_F(QuickMode, TheClockPageLimitsWhatIsTyped) {
  EnterSetup(StartModeOption::Quick);
  Click(kClock);
  // Month 0 becomes 1, hour 24 becomes 0 and minute 60 becomes 0; the day and the year are in
  // range and stay.
  host::Type(u"0\t31\t2024\t24\t60\t60\r");
  EXPECT_FALSE(Shows(u"Invalid Input Range"));
  ClickText(u"Save");
  EFI_TIME set = Now();
  EXPECT_EQ((std::array{set.Year, uint16_t{set.Month}, uint16_t{set.Day}, uint16_t{set.Hour},
                        uint16_t{set.Minute}}),
            (std::array<uint16_t, 5>{2024, 1, 31, 0, 0}));
  // The clock runs on after Save, so the second may have advanced by one.
  EXPECT_LT(set.Second, 2);

  Click(kClock);
  // April has 30 days, so 31 becomes 30, and 1901 is raised to 1998.
  host::Type(u"4\t31\t1901\r");
  EXPECT_FALSE(Shows(u"Invalid Input Range"));
  ClickText(u"Save");
  set = Now();
  EXPECT_EQ(FormatItemValue(ItemValue::FromTime(set), VALUE_DATE), u"04/30/1998");
}

}  // namespace
