/*
 * Runs the text browser against a simulated machine and judges it by what a user would see: keys
 * and clicks go in, and the console, the cached values and the stored variables are read back.
 * RunBrowser is the loop that the host starts, and Browse opens a page for it, either one of the
 * board's or one from forms made by the test. The engine has to be started before a page is
 * opened. In long tests each key goes on from where the last one left the cursor, so their order
 * matters.
 */
#include <gmock/gmock.h>

#include "board/storage/drive_security.h"
#include "engine/forms/dynamic_formsets.h"
#include "engine/forms/question_values.h"
#include "engine/forms/table_build.h"
#include "engine/library/hii_strings.h"
#include "engine/text/post_services.h"
#include "engine/text/title_strings.h"
#include "engine/text_browser/application.h"
#include "engine/text_browser/browser_state.h"
#include "engine/text_browser/controls/number_range.h"
#include "engine/variables/cache_save.h"
#include "generated/board_variables.h"
#include "generated/form_ids.h"
#include "platform/support/print.h"
#include "platform/support/strings.h"
#include "platform/support/variables.h"
#include "post/boot/boot_options.h"
#include "post/boot/language_list.h"
#include "post/hooks/engine_defaults.h"
#include "post/security/hdd_security.h"
#include "tests/host/handles.h"
#include "tests/host/keyboard.h"
#include "tests/host/machine.h"
#include "tests/host/text_console.h"
#include "tests/support/boot_targets.h"
#include "tests/support/forms_driver.h"
#include "tests/support/reference_board.h"

namespace {

using host::kEnter;
using host::Press;
using host::Type;
using testing::ElementsAre;

// Offered to the browser in place of the next key.
std::optional<MOUSE_REPORT> gClick;

// Draws only after a change but flushes on each round, then hands the action to the page and, if
// the page returns an error, to the application. A key counts as a change even when neither takes
// it. The loop ends when ExitRequest is set, which is how a test sees the browser return.
void RunBrowser() {
  BROWSER_APPLICATION& browser = *gBrowserApplication;
  InputSource input;
  for (bool changed = true; !browser.ExitRequest;) {
    if (changed || browser.PageChanged) browser.Draw();
    FlushScreen();
    INPUT_ACTION action = input.WaitForAction();
    if (gClick) action = {.Kind = ACTION_KIND::Mouse, .Mouse = *std::exchange(gClick, std::nullopt)};
    const bool was_key = action.IsKey();
    changed =
        !EFI_ERROR(browser.HandlePageAction(action)) || !EFI_ERROR(browser.HandleAction(action)) || was_key;
  }
}

template <typename Number>
ifr::Ops Ranged(EFI_QUESTION_ID id, uint16_t offset, EFI_STRING_ID prompt, uint8_t display, Number minimum,
                Number maximum) {
  const EFI_IFR_QUESTION_HEADER question{{prompt, ifr::kHelp}, id, ifr::kStore, offset, 0};
  // The low bits give the width as a power of two: 1, 2, 4 and 8 bytes become 0, 1, 2 and 3. The
  // limits and the step follow in that same width, so the template's type has to fit the stored
  // field.
  const uint8_t flags = display | std::countr_zero(sizeof(Number));
  return ifr::Op(EFI_IFR_NUMERIC_OP, question, flags, minimum, maximum, Number{1});
}

class TextBrowserTest : public testing::Test {
 protected:
  // Starts the engine as far as a running setup but opens no page. Forms published before it are
  // taken in by the load, as BrowseForm relies on.
  static void StartEngine() {
    StartDriver();
    LoadLanguageList();
    LoadBootOptions();
    UpdateTitleStrings();
    ReloadSetupData();
    AdjustSetupPageLinks();
    gPostState = POST_STATE_SETUP_RUNNING;
    SetScreenLayout();
  }

  static void Browse(const PAGE_INFO& page) {
    gBrowserApplication = std::make_unique<BROWSER_APPLICATION>();
    gBrowserApplication->OpenTab(page.PageId);
    // The wait lets the started browser draw its first page before the test looks at the console.
    host::Start(RunBrowser);
    Wait();
  }

  static void BrowseBoard(EFI_FORM_ID form) {
    StartEngine();
    Browse(*FindPageByFormsetAndForm(kSetupFormsetGuid, form));
  }

  void BrowseForm(const ifr::List& statements) {
    driver.Publish({ifr::Form(1, statements)});
    StartEngine();
    Browse(driver.Page(1));
  }

  static void Wait() { host::RunFor(std::chrono::milliseconds(300)); }

  static void Click(uint32_t column, uint32_t row) {
    // The click has to be set before the wait, for the running loop picks it up there.
    gClick = {row, column, MouseEvent::LeftClick};
    Wait();
  }

  static testing::AssertionResult Shows(std::u16string_view text) {
    return testing::AssertionResult(host::ConsoleShows(text)) << host::ConsoleDump();
  }

  // Whether one row has both texts.
  static testing::AssertionResult ShowsRow(std::u16string_view prompt, std::u16string_view value) {
    const auto at = host::FindOnConsole(prompt);
    return testing::AssertionResult(at && host::ConsoleRow(at->Row).find(value) != std::u16string::npos)
           << host::ConsoleDump();
  }

  static const CONTROL_INFO& Focused() {
    return gBrowserApplication->CurrentPage()->Main().FocusedControl()->Info();
  }
  static EFI_FORM_ID ShownForm() { return gBrowserApplication->CurrentPage()->Info().FormId; }

  static void MoveTo(std::u16string_view prompt) {
    // The cursor wraps at the end of a page, so the count of tries ends the search for a prompt
    // that is not there.
    for (int tries = 0; GetText(Focused().HiiHandle, Focused().PromptId) != prompt; ++tries) {
      ASSERT_LT(tries, 50) << host::ConsoleDump();
      Press(SCAN_DOWN);
    }
  }

  ifr::Question Named(EFI_QUESTION_ID id, uint16_t offset, std::u16string prompt, uint8_t flags = 0) {
    return {.Id = id, .Offset = offset, .Flags = flags, .Prompt = driver.AddString(std::move(prompt))};
  }

  ifr::Ops NamedOption(uint64_t value, std::u16string text) {
    return ifr::Option(value, 0, EFI_IFR_TYPE_NUM_SIZE_8, driver.AddString(std::move(text)));
  }

  uint64_t Value(EFI_QUESTION_ID question) { return ReadControlNumber(driver.Control(question)); }

  FormsDriver driver{ByteVector(64)};
};

TEST_F(TextBrowserTest, ASetupPasswordIsSetCheckedAndCleared) {
  BrowseBoard(kFormSecurity);
  // The first Enter opens the prompt; abd does not repeat abc, so the password is turned down. In
  // the lines that follow, a leading Enter closes the message and the next one opens the prompt
  // again.
  Type(u"\rabc\rabd\r");
  EXPECT_TRUE(Shows(u"Invalid Password"));
  Type(u"\r\rab\r");
  EXPECT_TRUE(Shows(u"Invalid Input Range"));
  EXPECT_EQ(ReadControlValue(Focused()), ByteVector(40));

  Type(u"\r\rabc\rabc\r\r");
  EXPECT_TRUE(Shows(u"Enter Current Password"));
  Type(u"abx\r");
  EXPECT_TRUE(Shows(u"Invalid Password"));
  // Case does not matter, so ABC passes for abc. The empty new password is then taken as a wish to
  // clear the old one; the other button declines, and the password stays.
  Type(u"\r\rABC\r\r");
  EXPECT_TRUE(Shows(u"Clear Old Password. Continue?"));
  Press({SCAN_RIGHT, kEnter});
  EXPECT_TRUE(Shows(u"Create New Password"));
  EXPECT_NE(ReadControlValue(Focused()), ByteVector(40));
  Type(u"\r\r");
  EXPECT_EQ(ReadControlValue(Focused()), ByteVector(40));
}

TEST_F(TextBrowserTest, AProtectedDriveWantsItsCurrentPassword) {
  DescribeSataDrive(host::Drive::Attach(host::SataPath(2)).Handle, 2, u"VEMO SSD");
  StartEngine();
  board::InstallDriveSecurity();
  ASSERT_TRUE(SetHddPassword(0, u"old", HddPasswordType::User));
  // The cached state is wiped, so the refresh has to fill it anew from the drive, which already
  // has its password.
  ReplaceCachedVariable(kVariableDriveSecurity, BytesOf(HDD_SECURITY_STATUS{}));
  RefreshHddSecurityStatus();
  Browse(*FindPageByFormsetAndForm(kSetupFormsetGuid, kFormDriveSecurity));
  MoveTo(u"Set User Password");

  Type(u"\rnew\r");
  EXPECT_TRUE(Shows(u"Invalid Password"));
  Type(u"\r\rold\r\r\r");
  EXPECT_EQ(gHddSecurityDevices[0].Status() & kHddSecurityEnabled, 0);
}

TEST_F(TextBrowserTest, TabsWrapAndEscReturnsFromASubmenu) {
  BrowseBoard(gRootPageTable.front().FormId);
  Press(SCAN_LEFT);
  EXPECT_EQ(ShownForm(), gRootPageTable.back().FormId) << host::ConsoleDump();
  Press({SCAN_RIGHT, SCAN_RIGHT});
  ASSERT_EQ(ShownForm(), kFormMain) << host::ConsoleDump();
  EXPECT_TRUE(Shows(u"[English]"));
  MoveTo(u"Security");
  // Inside a submenu the arrow does not change the tab, so the page is still there for Esc to
  // leave.
  Press({kEnter, SCAN_RIGHT});
  EXPECT_EQ(ShownForm(), kFormSecurity);
  Press(SCAN_ESC);
  EXPECT_EQ(ShownForm(), kFormMain);

  Click(70, 20);
  EXPECT_TRUE(Shows(u"F12: Print Screen"));
  Press(kEnter);
  Click(70, 24);
  EXPECT_TRUE(Shows(u"Quit without saving?"));
  Press(kEnter);
  EXPECT_EQ(host::State(), host::FirmwareState::Returned);
}

TEST_F(TextBrowserTest, MinusOnTheFirstBootEntrySwapsItWithTheSecond) {
  StartBoard();
  for (const uint16_t number : {1, 2, 3}) AddBootTarget(number);
  StoreBootOrder({1, 2, 3});
  BrowseBoard(kFormBoot);
  // MoveTo compares the text behind the prompt's id, which is still the format without its number.
  MoveTo(u"Boot Option #%d");
  Type(u"+-");
  EXPECT_TRUE(Shows(u"[Target 2]"));
  // The new order lies in the cache until this call; only then does the stored boot order show 2,
  // 1, 3.
  WriteCachedVariables();
  EXPECT_THAT(ReadBootOrder(), ElementsAre(2, 1, 3));
}

TEST_F(TextBrowserTest, TheClockIsSteppedAndTyped) {
  EFI_TIME time{.Year = 2024, .Month = 2, .Day = 1, .Hour = 0, .Minute = 10};
  gRT->SetTime(&time);
  BrowseBoard(kFormMain);
  MoveTo(u"System Date");
  // The tab goes from the month to the day. One below day 1 wraps to the last of the month, 29 in
  // the leap year 2024; 2028 is a leap year too, so the 29 stays when the year is typed.
  Type(u"\t-");
  EXPECT_TRUE(Shows(u"[Thursday 02/29/2024]"));
  Type(u"\t2028");
  Press(SCAN_DOWN);
  // Hour 0 steps back to 23. Of the digits 145 the minutes keep the last two, 45, as 145 is too
  // large.
  Type(u"-\t145");
  host::RunFor(std::chrono::seconds(20));
  // 99 is no number of seconds, so the clock keeps running from where it was, 20 seconds or more
  // by now.
  Type(u"\t99");
  Press(SCAN_ESC);

  gRT->GetTime(&time, nullptr);
  EXPECT_EQ(std::tuple(time.Year, time.Day, time.Hour, time.Minute), std::tuple(2028, 29, 23, 45));
  EXPECT_GE(time.Second, 20);
}

TEST_F(TextBrowserTest, AShellThatDoesNotStartIsReported) {
  BrowseBoard(kFormExit);
  MoveTo(u"Launch EFI Shell");
  Press(kEnter);
  EXPECT_TRUE(Shows(u"No EFI shell was found"));
  Press(kEnter);
  EXPECT_TRUE(Shows(u"Launch EFI Shell") && !Shows(u"WARNING"));

  // Only Secure Boot gives Secure Boot as the reason.
  WriteVariable(u"SecureBoot", EFI_GLOBAL_VARIABLE, kVariableBootTime, BytesOf(uint8_t{1}));
  Press(kEnter);
  EXPECT_TRUE(Shows(u"The Secure Boot is enabled"));
}

TEST_F(TextBrowserTest, TheRootPageListsTheWaysOut) {
  StartEngine();
  BROWSER_PAGE(gPageTable[kRootPageId]).Draw();
  FlushScreen();
  EXPECT_EQ(host::FindOnConsole(u"Load Fail-Safe Defaults")->Row, 3);
  EXPECT_EQ(host::FindOnConsole(u"Reset Without Saving")->Row, 8);
}

TEST_F(TextBrowserTest, ALongPageScrollsPastGreyedAndTallRows) {
  ifr::List rows;
  for (uint16_t i = 1; i <= 40; ++i) {
    const ifr::Ops row = ifr::Checkbox(Named(i, i, FormatText(u"Row %02d", i)));
    rows.push_back(i == 2 ? ifr::GrayOutIf(ifr::Boolean(true), {row}) : row);
  }
  // The tall text stands between rows 30 and 31: 3000 characters need at least 30 lines on a
  // screen of 100 columns.
  rows.insert(rows.begin() + 30, ifr::Subtitle(driver.AddString(std::u16string(3000, u'x'))));
  BrowseForm(rows);
  EXPECT_TRUE(Shows(u"▲") && Shows(u"▼") && Shows(u"Row 25") && !Shows(u"Row 26"));
  EXPECT_EQ(host::ConsoleAttribute(*host::FindOnConsole(u"Row 02")), 0x78);

  // Down skips the greyed row 2, and both ends of the page wrap.
  const std::pair<uint16_t, EFI_QUESTION_ID> moves[] = {{SCAN_DOWN, 3}, {SCAN_END, 40}, {SCAN_DOWN, 1},
                                                        {SCAN_UP, 40},  {SCAN_HOME, 1}, {SCAN_PAGE_DOWN, 30}};
  for (const auto& [key, question] : moves) {
    Press(key);
    EXPECT_EQ(Focused().QuestionId, question);
    EXPECT_TRUE(Shows(FormatText(u"Row %02d", question)));
  }
  // The first press does not reach row 31 yet, since the tall text has to scroll by.
  Press({SCAN_DOWN, SCAN_DOWN});
  EXPECT_EQ(Focused().QuestionId, 31);
}

class EveryControlTest : public TextBrowserTest, public testing::WithParamInterface<int> {};

TEST_P(EveryControlTest, IsDrawnAndEdited) {
  // The text modes are limited before the engine starts, as the layout is chosen there.
  host::LimitTextModes(GetParam());
  driver.Storage[2] = 5;
  CopyBytes(std::span(driver.Storage).subspan(40), BytesOf(EFI_HII_DATE{2000, 1, 1}));
  const EFI_IFR_QUESTION_HEADER time{{driver.AddString(u"Alarm")}, 8, ifr::kStore, 44, 0};
  BrowseForm({
      ifr::Subtitle(driver.AddString(u"Heading")),
      ifr::Text(driver.AddString(u"Label"), driver.AddString(u"Reading")),
      ifr::Checkbox(Named(1, 0, u"Check"), {ifr::Default(0)}),
      ifr::OneOf(Named(2, 1, u"Pick"), {NamedOption(0, u"Low"), NamedOption(7, u"High")}),
      Ranged<uint8_t>(3, 2, driver.AddString(u"Count"), EFI_IFR_DISPLAY_UINT_DEC, 1, 10),
      ifr::OrderedList(Named(4, 4, u"Order"), 2,
                       {NamedOption(1, u"One"), NamedOption(2, u"Two"), NamedOption(3, u"Three")}),
      ifr::String(Named(5, 8, u"Name"), 6),
      ifr::Password(Named(6, 20, u"Secret"), 6),
      ifr::Date(Named(7, 40, u"Day")),
      ifr::Op(EFI_IFR_TIME_OP, time, uint8_t{0}),
      ifr::Action(Named(9, 0, u"Act", ifr::kInteractive)),
      ifr::Op(EFI_IFR_RESET_BUTTON_OP, EFI_IFR_STATEMENT_HEADER{driver.AddString(u"Reset")},
              EFI_HII_DEFAULT_CLASS_STANDARD),
      ifr::Ref(1),
  });
  // Types into the focused control and goes down to the next, so these calls have to follow the
  // order of the statements above. Headings and labels are passed over.
  const auto edit = [](std::u16string_view keys) {
    Type(keys);
    Press(SCAN_DOWN);
  };
  edit(u"+");
  Press({kEnter, SCAN_DOWN, kEnter});
  EXPECT_EQ(Value(2), 7);
  // Stepping on from High, the last option, wraps to Low.
  edit(u"+");
  Type(u"11\r");
  EXPECT_TRUE(Shows(u"Invalid Input Range"));
  EXPECT_EQ(Value(3), 5);
  // The first Enter closes the message. 9 is stepped to 10, and the second plus stays there, at
  // the maximum.
  edit(u"\r9\r++");
  edit(u"\r-\r");
  edit(u"\rabcd\r\r\b\b\r");
  edit(u"\rpw\rpw\r");
  // Month 00 is refused and stays 01; the day goes from 01 to 02.
  edit(u"00\t+");
  edit(u"-");
  driver.Actions.clear();
  edit(u"\r");
  EXPECT_THAT(driver.Actions, testing::Contains(EFI_BROWSER_ACTION_CHANGING));

  const std::pair<const char16_t*, const char16_t*> rows[] = {{u"Label", u"Reading"},
                                                              {u"Check", u"[Enabled]"},
                                                              {u"Pick", u"[Low]"},
                                                              {u"Count", u"10"},
                                                              {u"Order", u"[Two]"},
                                                              {u"Name", u"ab "},
                                                              {u"Day", u"[Sunday 01/02/2000]"},
                                                              {u"Alarm", u"[23:00:00]"}};
  for (const auto& [prompt, value] : rows) EXPECT_TRUE(ShowsRow(prompt, value));
  EXPECT_TRUE(Shows(u"Heading") && Shows(u"►") && Shows(u"ESC: Exit") && Shows(u"Version"));
  EXPECT_EQ(host::FindOnConsole(u"[Low]")->Column, gScreenColumns == 100 ? 40 : 27);
  EXPECT_THAT(ReadControlValue(driver.Control(4)), ElementsAre(2, 1));
  EXPECT_EQ(TextFromBytes(ReadControlValue(driver.Control(6))), u"pw");
  // The cursor stands on the reset button by now, which brings the checkbox back to its default of
  // 0.
  Press(kEnter);
  EXPECT_EQ(Value(1), 0);
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, EveryControlTest, testing::Values(1, 3));

TEST_F(TextBrowserTest, NumbersKeepToTheirSignAndWidth) {
  BrowseForm({Ranged<int8_t>(1, 0, ifr::kPrompt, EFI_IFR_DISPLAY_INT_DEC, -100, 100),
              Ranged<uint64_t>(2, 8, ifr::kPrompt, EFI_IFR_DISPLAY_UINT_DEC, 0, UINT64_MAX),
              Ranged<uint16_t>(3, 2, ifr::kPrompt, EFI_IFR_DISPLAY_UINT_HEX, 0, 0xFFF)});
  const NumberRange small(driver.Control(1));
  // Values are raw bytes: -100 in 8 bits is 256 - 100 = 156, or 0x9C. No input gives the minimum,
  // 0x80 or -128 is raised to it, and a step below it gives nothing.
  EXPECT_EQ(small.Parse(u"-100"), 0x9C);
  EXPECT_EQ(small.Parse(u""), 0x9C);
  EXPECT_EQ(small.Parse(u"300"), std::nullopt);
  EXPECT_EQ(small.Clamp(0x80), 0x9C);
  EXPECT_EQ(small.StepNumericValue(0x9C, false), std::nullopt);
  const NumberRange large(driver.Control(2));
  EXPECT_EQ(large.FormatNumericValue(UINT64_MAX), u"18446744073709551615");
  // One more than the largest 64-bit value: the overflow has to be noticed, not wrapped round to
  // 0.
  EXPECT_EQ(large.Parse(u"18446744073709551616"), std::nullopt);

  Type(u"-");
  EXPECT_TRUE(Shows(u" -1 "));
  Press(SCAN_UP);
  // The g is no hex digit and is passed over, which leaves 1F; moving off the control accepts it.
  Type(u"1gF");
  Press(SCAN_UP);
  EXPECT_EQ(Value(3), 0x1F);
}

TEST_F(TextBrowserTest, LockedAndRefusedQuestionsKeepTheirValues) {
  driver.OnCallback = [](const FormsDriver::Call&) { return EFI_ACCESS_DENIED; };
  BrowseForm({ifr::Password(Named(1, 0, u"Secret", EFI_IFR_FLAG_READ_ONLY), 4),
              ifr::String(Named(2, 8, u"Name", ifr::kInteractive), 4)});
  Press(kEnter);
  EXPECT_FALSE(Shows(u"New Password"));
  Press(SCAN_DOWN);
  Type(u"\rabc\r");
  EXPECT_EQ(Value(2), 0);
}

TEST_F(TextBrowserTest, ACallbackMayReplaceThePageUnderItsOwnControl) {
  const ifr::Ops question = ifr::Checkbox(Named(1, 0, u"Check", ifr::kInteractive));
  const ifr::Ops added = ifr::Subtitle(driver.AddString(u"Added"));
  driver.OnCallback = [&](const FormsDriver::Call& call) {
    // The page is replaced while its checkbox is being changed, so the new value has to find its
    // question on the new page.
    if (call.Action == EFI_BROWSER_ACTION_CHANGING) driver.Publish({ifr::Form(1, {added, question})});
    return EFI_SUCCESS;
  };
  BrowseForm({question});
  Type(u"+");
  EXPECT_TRUE(Shows(u"Added") && ShowsRow(u"Check", u"[Enabled]"));
  driver.Withdraw();
  Wait();
  EXPECT_FALSE(Shows(u"Added"));
}

TEST_F(TextBrowserTest, ALongHelpScrollsToItsEnd) {
  std::u16string help;
  for (int line = 1; line <= 13; ++line) help += FormatText(u"help %02d\n", line);
  const EFI_IFR_QUESTION_HEADER question{{ifr::kPrompt, driver.AddString(help)}, 1, ifr::kStore, 0, 0};
  BrowseForm({ifr::Op(EFI_IFR_CHECKBOX_OP, question, uint8_t{0})});
  Type(u"mmmmk");
  EXPECT_TRUE(Shows(u"help 02") && Shows(u"help 12") && !Shows(u"help 13"));
}

TEST_F(TextBrowserTest, TheBoardsOverridesLeaveOnlyTheTimeToBeTyped) {
  const EFI_IFR_QUESTION_HEADER time{{driver.AddString(u"Alarm")}, 3, ifr::kStore, 8, 0};
  driver.Publish({ifr::Form(1, {ifr::Numeric(Named(1, 0, u"Count")), ifr::Date(Named(2, 4, u"Day")),
                                ifr::Op(EFI_IFR_TIME_OP, time, uint8_t{0})})});
  StartEngine();
  // As the board's handler does when setup's items are prepared.
  InstallControlActionOverrides();
  Browse(driver.Page(1));
  EXPECT_FALSE(Shows(u"Count") || Shows(u"Day"));
  for (const char16_t* keys : {u"5\r", u"11\t", u"123\t"}) {
    Type(keys);
    Press(SCAN_DOWN);
  }
  // Of 123 the hour keeps the last two digits, 23; the number and the date stay at 0 whatever is
  // typed.
  EXPECT_THAT((std::array{Value(1), Value(2), Value(3)}), ElementsAre(0, 0, 23));
}

}  // namespace
