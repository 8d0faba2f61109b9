#include "gui/setup/pages/advanced_frame.h"
#include "board/monitor/sensors.h"
#include "engine/front_end.h"
#include "engine/library/hii.h"
#include "engine/library/hii_strings.h"
#include "engine/library/languages.h"
#include "gui/setup/board_info/value_texts.h"
#include "gui/setup/forms/form_lookup.h"
#include "gui/setup/frame/display.h"
#include "gui/setup/frame/setup_session.h"
#include "platform/protocols/mouse_device.h"
#include "platform/support/protocols.h"
#include "platform/uefi/hii_database.h"
#include "platform/uefi/simple_text_output.h"
#include "tests/host/memory.h"
#include "tests/host/processor.h"
#include "tests/host/variables.h"
#include "tests/support/reference_board.h"
#include "tests/support/setup_fixture.h"

using namespace std::chrono_literals;

namespace {

using AdvancedFrame = SetupFixture;

constexpr size_t kTabCount = 8;

TEST_F(AdvancedFrame, RightWalksEveryTabAndComesRound) {
  EnterSetup();
  for (const char* title :
       {"Tuning", "Advanced", "Monitor", "Boot", "Tools", "Exit", "My Favorites", "Main"}) {
    host::Press(SCAN_RIGHT);
    WaitForAnimations();
    EXPECT_EQ(CurrentFormTitle(), title);
    host::SaveScreenshot(std::string("tab ") + title);
  }
}

TEST_F(AdvancedFrame, GotoShowsThePathAndEscapeComesBackToItsRow) {
  EnterSetup();
  GoToTab("Advanced");
  Choose("Onboard Devices");
  Choose("Serial Port");
  EXPECT_TRUE(Shows(u"Advanced\\Onboard Devices\\Serial Port"));

  // The tab remembers the page that was open beneath it.
  host::Press({SCAN_RIGHT, SCAN_LEFT});
  EXPECT_EQ(CurrentFormTitle(), "Serial Port");

  host::Press({SCAN_ESC, SCAN_ESC});
  EXPECT_EQ(FocusedText(), "Onboard Devices");
  host::Press(SCAN_ESC);
  EXPECT_TRUE(Shows(u"Quit without saving?"));
  host::SaveScreenshot("confirm");
  host::Press(SCAN_ESC);
  EXPECT_EQ(FocusedText(), "Onboard Devices");
}

TEST_F(AdvancedFrame, EscapeFromTheBarsGoesBackAPageBeforeItOffersToQuit) {
  EnterSetup();
  GoToTab("Advanced");
  Choose("Onboard Devices");
  host::Press({u'\t', SCAN_ESC});
  EXPECT_FALSE(Shows(u"Quit without saving?"));
  EXPECT_EQ(CurrentFormTitle(), "Advanced");
  EXPECT_EQ(FocusedText(), "Onboard Devices");
  host::Press({u'\t', SCAN_ESC});
  EXPECT_TRUE(Shows(u"Quit without saving?"));
}

TEST_F(AdvancedFrame, TheWayBackFromAFavoriteEndsAtTheFavorites) {
  EnterSetup();
  GoToTab("My Favorites");
  Choose("Onboard Devices");
  Choose("Serial Port");
  EXPECT_TRUE(Shows(u"My Favorites\\Onboard Devices\\Serial Port"));
  host::Press({SCAN_ESC, SCAN_ESC});
  EXPECT_EQ(CurrentFormTitle(), "My Favorites");
}

TEST_F(AdvancedFrame, TabGoesRoundTheBarsAndBackToTheSameRow) {
  EnterSetup();
  GoTo("Asset Tag");
  for (const char* text : {"", "English", "Keyboard", "Last Modified", "Asset Tag"}) {
    host::Press(u'\t');
    EXPECT_EQ(FocusedText(), text);
  }
}

// A cursor left on at POST would be drawn over the picture at the console's next output.
TEST_F(AdvancedFrame, TheTextConsoleShowsNoCursorOverSetup) {
  StartBoard();
  gST->ConOut->EnableCursor(gST->ConOut, true);
  EnterSetup();
  EXPECT_FALSE(gST->ConOut->Mode->CursorVisible);
}

TEST_F(AdvancedFrame, ReadingsOutOfRangeTurnRed) {
  EnterSetup();
  const std::u16string warning(kWarningColorCode);
  board::HoldSensor(HwmSensor::CpuTemperature, 840);
  board::HoldSensor(HwmSensor::Rail3v3, 2970);
  host::RunFor(5s);
  EXPECT_FALSE(Shows(warning));
  board::HoldSensor(HwmSensor::CpuTemperature, 850);
  board::HoldSensor(HwmSensor::Rail3v3, 2969);
  EXPECT_TRUE(host::RunUntil([&] { return Shows(warning + u"85") && Shows(warning + u"2.969"); }, 5s));

  GoToTab("Monitor");
  board::HoldSensor(HwmSensor::CpuFan, 1500);
  EXPECT_TRUE(host::RunUntil([] { return ValueOf(u"CPU Fan Speed") == "1500 RPM"; }, 5s));

  // The tab opens on what the sensors read now, not on what they read when it was last shown.
  GoToTab("Main");
  board::HoldSensor(HwmSensor::CpuFan, 1700);
  GoToTab("Monitor");
  EXPECT_EQ(ValueOf(u"CPU Fan Speed"), "1700 RPM");
}

// Every language's tabs lie whole in the strip, and walking them scrolls the strip no further than its ends.
TEST_F(AdvancedFrame, TheTabStripShowsEveryTabWholeInEveryLanguage) {
  const auto first_tab = [] {
    const PAGE_INFO& page = *FindTopLevelPages().front();
    return Find(GetText(page.HiiHandle, page.TitleId))->View.Get();
  };
  const auto strip = [&] { return first_tab()->GetParent()->GetParent()->GetBounds(); };
  EnterSetup();
  GoTo("System Language");
  for (size_t language = 0; language < gLanguages.size(); ++language) {
    host::Press({host::kEnter, SCAN_HOME});
    for (size_t step = 0; step < language; ++step) host::Press(SCAN_DOWN);
    host::Press(host::kEnter);
    WaitForAnimations();
    for (const CView* tab = first_tab(); tab != nullptr; tab = tab->GetNextSibling()) {
      EXPECT_GE(tab->GetBounds().X, strip().X) << gLanguages[language].Code;
      EXPECT_LE(tab->GetBounds().Right(), strip().Right()) << gLanguages[language].Code;
    }
    if (gLanguages[language].Code == "ru-RU") host::SaveScreenshot("tabs in russian");
  }
  // Right, faster than the strip scrolls, round to the first tab again.
  for (size_t tab = 0; tab < kTabCount; ++tab) host::Press(SCAN_RIGHT);
  WaitForAnimations();
  EXPECT_EQ(first_tab()->GetBounds().X, strip().X);
}

// F8 opens the boot menu only in Quick mode, so the help of the advanced mode does not offer it.
TEST_F(AdvancedFrame, TheHelpOffersOnlyKeysThatActHere) {
  EnterSetup();
  for (const bool by_pointer : {false, true}) {
    if (by_pointer) {
      ClickText(u"Hot Keys");
    } else {
      host::Press(SCAN_F1);
    }
    const LAYOUT_NODE* legend = Find(u"F1: ");
    ASSERT_NE(legend, nullptr);
    const std::u16string text = FormatItemValue(legend->Item.ShownValue, VALUE_STRING).value_or(u"");
    EXPECT_NE(text.find(u"F7: "), std::u16string::npos);
    EXPECT_EQ(text.find(u"F8: "), std::u16string::npos);
    ClickText(u"Ok");
  }
  host::Press(SCAN_F8);
  EXPECT_TRUE(IsPageShown(gAdvancedFrameTree));
}

TEST_F(AdvancedFrame, ScalesToAScreenWithoutA1024ModeAndClicksLand) {
  host::SetDisplayModes({{1280, 1024}});
  EnterSetup();
  ClickText(u"Tuning");
  WaitForAnimations();
  ClickText(u"DRAM Timing Control");
  EXPECT_EQ(CurrentFormTitle(), "DRAM Timing Control");
  host::SaveScreenshot("timings at 1280");
  ClickText(u"Tuning\\DRAM");
  EXPECT_EQ(CurrentFormTitle(), "Tuning");
}

// Announced as setup is entered, before its pages are built.
constexpr EFI_GUID kSetupEnteredEvent = "71202EEE-5F53-40D9-AB3D-9E0C26D96657"_guid;

// A user taps F2 until setup shows, and a slow machine is still building the pages at the last taps.
TEST_F(AdvancedFrame, ATapOfTheSetupKeyWhileThePagesAreBuiltLoadsNoPreviousValues) {
  static int taps = 0;
  EFI_EVENT event = nullptr;
  void* registration = nullptr;
  gBS->CreateEvent(
      EVT_NOTIFY_SIGNAL, TPL_CALLBACK,
      [](EFI_EVENT, void*) {
        ++taps;
        host::QueueKey(SCAN_F2);
      },
      nullptr, &event);
  gBS->RegisterProtocolNotify(&kSetupEnteredEvent, event, &registration);
  EnterSetup();
  ASSERT_GT(taps, 0);
  EXPECT_EQ(CurrentFormTitle(), "Main");
  EXPECT_FALSE(Shows(u"Load Previous Values?"));
}

TEST_F(AdvancedFrame, DoesNotStartWithoutTheMouseProtocol) {
  StartDriver();
  const EFI_HANDLE mouse = LocateHandles<MOUSE_DEVICE_PROTOCOL>().at(0);
  UninstallProtocol(mouse, *HandleProtocol<MOUSE_DEVICE_PROTOCOL>(mouse));
  EXPECT_EQ(RunGraphicalSetup(), EFI_NOT_FOUND);
}

TEST_F(AdvancedFrame, SaysSoAndLeavesWhenTheFormsCannotBeHad) {
  StartDriver();
  gHiiDatabase->RegisterPackageNotify = [](auto...) { return EFI_OUT_OF_RESOURCES; };
  host::Start(RunGraphicalSetup);
  ASSERT_TRUE(host::RunUntil([] { return gShownPageNode && Shows(u"Setup could not be started"); }));
  WaitForAnimations();
  host::Press(host::kEnter);
  EXPECT_EQ(host::RunToEnd(), host::FirmwareState::Returned);
}

// What the machine keeps of the firmware's doings, which would pass for growth.
size_t PoolWithoutRecords() {
  host::Blts() = {};
  host::VariableWrites() = {};
  host::DebugLog() = std::string();
  return host::BytesInUse();
}

// As the bench measures it in the virtual machine: two rounds, then two more, while the clock and the
// readings show numbers they did not show before.
TEST_F(AdvancedFrame, RoundsOfTheTabsDoNotGrowThePool) {
  EnterSetup();
  const auto two_rounds = [] {
    for (size_t step = 0; step < 2 * kTabCount; ++step) {
      host::Press(SCAN_RIGHT);
      WaitForAnimations();
      host::RunFor(7s);
    }
    return PoolWithoutRecords();
  };
  const size_t first = two_rounds();
  EXPECT_EQ(two_rounds(), first);
}

TEST_F(AdvancedFrame, RepeatedVisitsDoNotGrowThePool) {
  StartInMode(StartModeOption::Advanced);
  StartDriver();
  std::vector<size_t> in_use;
  in_use.reserve(4);
  for (int visit = 0; visit < 4; ++visit) {
    host::Start(RunGraphicalSetup);
    ASSERT_TRUE(host::RunUntil([] { return gSetupScreensBuilt; }));
    WaitForAnimations();
    GoToTab("Exit");
    Choose("Discard Changes & Exit");
    host::Press(host::kEnter);
    ASSERT_EQ(host::RunToEnd(), host::FirmwareState::Returned);
    in_use.push_back(PoolWithoutRecords());
  }
  // The board rewrites the texts of its readings, which may then be longer than before.
  EXPECT_LT(in_use[3], in_use[1] + 2048);
}

}  // namespace
