/*
 * Drives setup's save, discard and defaults dialogs by keyboard and mouse, and then compares three
 * places: what the page shows, what the variable store holds and what the change log says. Forms
 * of a simulated driver join in where a form has to object, refuse its settings or carry a secret.
 * An edit stays in setup until a save succeeds, so a test looks at the store and the page
 * separately. Successful saves on exit end in a reset, which the tests reach with RunToEnd before
 * they read the results.
 */
#include <gmock/gmock.h>

#include "engine/browser/form_browser.h"
#include "engine/front_end.h"
#include "engine/login.h"
#include "engine/variables/variable_cache.h"
#include "gui/setup/dialogs/change_log.h"
#include "gui/setup/frame/setup_session.h"
#include "platform/protocols/vemo_variables.h"
#include "platform/support/config_hex.h"
#include "platform/support/strings.h"
#include "tests/host/variables.h"
#include "tests/support/forms_driver.h"
#include "tests/support/reference_board.h"
#include "tests/support/setup_fixture.h"

using host::FirmwareState;
using testing::ElementsAre;

class ConfirmActions : public SetupFixture {
 protected:
  // Reads the variable as it is stored, so an edit that setup has not saved yet does not show up
  // here.
  static std::u16string StoredTag() {
    return TextFromBytes(
        SliceBytes(ByteSpan(host::VariableBytes(SETUP_VARIABLE::kName, SETUP_VARIABLE::kGuid)),
                   offsetof(SETUP_VARIABLE, AssetTag)));
  }

  // The last Enter accepts the confirmation that the row opens. What follows, such as an error
  // box, is left for the caller to answer.
  static void RunExitAction(std::string_view row) {
    GoToTab("Exit");
    Choose(row);
    host::Press(host::kEnter);
  }

  // The tag as setup shows it, saved or not. It leaves the Main tab open, so a caller that needs
  // another page must go there again.
  static std::string ShownTag() {
    GoToTab("Main");
    return ValueOf(u"Asset Tag");
  }
};

TEST_F(ConfirmActions, TheReviewListsTheChangesOnceAndItsOkSavesLogsAndResets) {
  EnterSetup();
  Enter("Asset Tag", u"Lab");
  GoToTab("Advanced");
  Choose("Onboard Devices");
  WaitForAnimations();
  Choose("Serial Port");
  WaitForAnimations();
  Enter("Interrupt", u"1f");
  // Opening the review, leaving it and opening it again must not list the changes twice; the log
  // below has just one line for each.
  host::Press({SCAN_F10, SCAN_ESC, SCAN_F10});
  EXPECT_TRUE(Shows(u"Asset Tag []->[Lab]"));
  host::Press(host::kEnter);

  EXPECT_EQ(host::RunToEnd(), FirmwareState::Reset);
  EXPECT_EQ(StoredTag(), u"Lab");
  // The first line is checked by its length alone. Interrupt keeps the base of its question, so
  // the typed 1f is logged as 1f and not as 31.
  EXPECT_THAT(ReadChangeLog(),
              ElementsAre(testing::SizeIs(21), u"Asset Tag []->[Lab]", u"Interrupt (hex) [4]->[1f]"));
}

TEST_F(ConfirmActions, ASaveWithoutChangesKeepsTheOldLogEvenAnUnterminatedOne) {
  // Stores the three characters as six bytes with no terminator, so a reader has to stop at the
  // size of the variable.
  WriteVariable(u"BiosEventLog", gVemoVariableGuid, kVariableStoredRuntime,
                BytesOfElements(std::u16string(u"Old")));
  EnterSetup();
  ClickText(u"Last Modified");
  EXPECT_TRUE(Shows(u"Old"));
  host::Press({SCAN_ESC, SCAN_F10});
  EXPECT_TRUE(Shows(u"You have not made any changes"));
  // Ok still resets although nothing changed, but must not replace the old log with an empty one.
  host::Press(host::kEnter);
  EXPECT_EQ(host::RunToEnd(), FirmwareState::Reset);
  EXPECT_THAT(ReadChangeLog(), ElementsAre(u"Old"));
}

TEST_F(ConfirmActions, AFullStoreIsReportedAndSetupStaysOpenWithTheEdits) {
  EnterSetup();
  Enter("Asset Tag", u"Lab");
  // Only writes of the setup variable fail. The log could still be written, so its being empty at
  // the end shows that a failed save is not logged.
  host::FailVariableWrites([](std::u16string_view name) { return name == SETUP_VARIABLE::kName; });
  host::Press({SCAN_F10, host::kEnter});
  EXPECT_TRUE(Shows(u"Some settings could not be saved"));
  host::Press(host::kEnter);
  EXPECT_EQ(ValueOf(u"Asset Tag"), "Lab");
  EXPECT_TRUE(gGraphicalSetupActive);
  EXPECT_THAT(ReadChangeLog(), testing::IsEmpty());
}

TEST_F(ConfirmActions, AFormsObjectionStopsSaveAndExit) {
  FormsDriver driver;
  // The condition is constantly true, so this form objects to every submit, whatever its number
  // holds.
  const auto objection = ifr::NoSubmitIf(ifr::Boolean(true), driver.AddString(u"Not now"));
  driver.Publish({ifr::Form(1, {ifr::Numeric({1}, {objection})})});
  EnterSetup();
  Enter("Asset Tag", u"Lab");
  // Taken after the edit and before the exit action. Comparing the whole store shows that the
  // objection came before any variable was written, not just the tag.
  const auto stored = host::Nvram();
  RunExitAction("Save & Exit Setup");
  EXPECT_TRUE(Shows(u"Submit error") && Shows(u"Not now"));
  host::Press(host::kEnter);
  EXPECT_TRUE(gGraphicalSetupActive);
  EXPECT_EQ(host::Nvram(), stored);
}

// Gives the tag a different value in each source: empty in the defaults, "Saved" in the store and
// "User" in the user defaults. Whichever text appears then tells which source was used.
TEST_F(ConfirmActions, PreviousValuesDefaultsAndUserDefaultsEachBringBackTheirOwn) {
  EnterSetup();
  Enter("Asset Tag", u"User");
  RunExitAction("Save as User Defaults");
  GoToTab("Main");
  Enter("Asset Tag", u"Saved");
  GoToTab("Exit");
  Choose("Discard Changes & Reset");
  // Escape drops the discard dialog, Down moves to the row below and the two Enters run and
  // confirm it. That row saves and leaves setup open, as the following steps need.
  host::Press({SCAN_ESC, SCAN_DOWN, host::kEnter, host::kEnter});
  // Stops here on failure, because F2 below can bring back "Saved" only if it was stored.
  ASSERT_EQ(StoredTag(), u"Saved");

  host::Press({SCAN_F5, host::kEnter});
  EXPECT_EQ(ShownTag(), "");
  host::Press({SCAN_F2, host::kEnter});
  EXPECT_EQ(ShownTag(), "Saved");
  RunExitAction("Restore User Defaults");
  EXPECT_EQ(ShownTag(), "User");
}

TEST_F(ConfirmActions, AnotherDriverShowsOnlyItsOwnFormsAndQuittingSavesNothing) {
  ASSERT_EQ(StartDriver(), EFI_SUCCESS);
  FormsDriver driver;
  driver.Publish({ifr::Form(1, {ifr::Numeric({1})})});
  EFI_HII_HANDLE handle = driver.HiiHandle();
  // A value that the check at the end does not accept, so a SendForm that never returned would be
  // noticed.
  EFI_STATUS status = EFI_NOT_READY;
  // SendForm returns only when the user quits, so it runs as the firmware while the test presses
  // the keys. The lambda writes to status and handle, which must outlive that run.
  host::Start(
      [&] { status = gFormBrowser2.SendForm(&gFormBrowser2, &handle, 1, nullptr, 0, nullptr, nullptr); });
  ASSERT_TRUE(host::RunUntil([] { return gSetupScreensBuilt; }));
  WaitForAnimations();
  EXPECT_FALSE(Shows(u"Main"));
  Enter("Fixture prompt", u"7");
  host::Press({SCAN_ESC, host::kEnter});

  // Quitting goes back to the caller instead of resetting, and the typed 7 was never routed to the
  // driver.
  EXPECT_EQ(host::RunToEnd(), FirmwareState::Returned);
  EXPECT_EQ(status, EFI_SUCCESS);
  EXPECT_THAT(driver.Routed, testing::IsEmpty());
}

TEST_F(ConfirmActions, ARefusedFormIsNamedAndDroppingItsChangesSavesTheRest) {
  FormsDriver driver;
  const EFI_STRING_ID prompt = driver.AddString(u"Link Speed");
  driver.Publish({ifr::Form(1, {ifr::Numeric({.Id = 1, .Prompt = prompt})})});
  // The driver will refuse whatever is routed to it, so the save cannot succeed for its form.
  driver.RouteStatus = EFI_UNSUPPORTED;
  EnterSetup();
  Enter("Asset Tag", u"Lab");
  GoToTab("Advanced");
  Choose("Fixture Forms");
  WaitForAnimations();
  Enter("Link Speed", u"5");
  // Both edits are still unsaved here. The equal store after F10 shows that the asset tag is held
  // back too until the user has answered.
  const auto stored = host::Nvram();
  host::Press({SCAN_F10, host::kEnter});
  WaitForAnimations();
  EXPECT_TRUE(
      Shows(u"These forms did not take their settings (EFI_UNSUPPORTED): Fixture Forms.\r\n"
            u"Drop the changes of these forms and save the rest?"));
  EXPECT_TRUE(host::Nvram() == stored);

  // No keeps every change, and setup.
  host::Press(SCAN_ESC);
  WaitForAnimations();
  EXPECT_TRUE(gGraphicalSetupActive);
  EXPECT_EQ(ValueOf(u"Link Speed"), "5");
  EXPECT_TRUE(host::Nvram() == stored);

  // The same save again, this time answered with Enter, which drops the refused form's changes.
  host::Press({SCAN_F10, host::kEnter});
  WaitForAnimations();
  host::Press(host::kEnter);
  EXPECT_EQ(host::RunToEnd(), FirmwareState::Reset);
  EXPECT_EQ(StoredTag(), u"Lab");
  // The 5 never reached the driver's storage, and the log leaves out Link Speed since it was not
  // saved.
  EXPECT_EQ(driver.Storage[0], 0);
  EXPECT_THAT(ReadChangeLog(), ElementsAre(testing::SizeIs(21), u"Asset Tag []->[Lab]"));
}

// The bytes that a secret might leave in a text: as typed, as stored and as the password hook encodes it.
std::vector<ByteVector> FormsOf(std::u16string_view secret, size_t slot) {
  std::u16string upper(secret);
  // Changes the letters a to z only and leaves digits alone: "ChapSecret1234" becomes
  // "CHAPSECRET1234".
  for (char16_t& c : upper) c = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
  // Only the first four bytes are searched for, so a copy that was cut short is found as well. The
  // slot therefore has to be at least four bytes long.
  const ByteVector encoded = EncodePasswordCopy(upper, slot);
  return {ToVector(BytesOfElements(secret)), ToVector(BytesOfElements(std::u16string_view(upper))),
          ToVector(ByteSpan(encoded).first(4))};
}

// An empty needle would be found in any haystack that is not empty, and an empty haystack holds
// nothing, so callers need real bytes on both sides.
bool Holds(ByteSpan haystack, const ByteVector& needle) {
  return std::ranges::search(haystack, needle).begin() != haystack.end();
}

// Like a network driver's attempt: the driver fills the form as it opens, and keeps a copy of the secret
// under a name for programs in a hidden question.
TEST_F(ConfirmActions, TheReviewListsOnlyWhatTheUserChangedAndNamesSecretsWithoutTheirValues) {
  // The 96 bytes hold the port at 0, the secret at 24 and the hidden copy at 60. Each string has
  // 16 characters of two bytes, so they end at 56 and 92 and do not overlap.
  FormsDriver driver(ByteVector(96));
  const EFI_STRING_ID port = driver.AddString(u"Target Port");
  const EFI_STRING_ID secret = driver.AddString(u"CHAP Secret");
  const EFI_STRING_ID keyword = driver.AddString(u"STR_PORT_SECRET_PROMPT1");
  const EFI_STRING_ID attempt = driver.AddString(u"Attempt 1");
  const EFI_STRING_ID enroll = driver.AddString(u"Enroll Certificate");
  const EFI_STRING_ID bank = driver.AddString(u"SHA-1 Bank");
  constexpr EFI_QUESTION_ID kOpenAttempt = 7;
  // Makes the browser call the driver back for these questions, which have no storage of their
  // own.
  constexpr uint8_t kInteractive = EFI_IFR_FLAG_CALLBACK;
  driver.Publish(
      {ifr::Form(
           1, {ifr::Ref(
                   2, {.Id = kOpenAttempt, .Flags = kInteractive, .Store = ifr::kNoStore, .Prompt = attempt}),
               ifr::Action({.Id = 8, .Flags = kInteractive, .Store = ifr::kNoStore, .Prompt = enroll}),
               ifr::Checkbox({.Id = 9, .Flags = kInteractive, .Store = ifr::kNoStore, .Prompt = bank})}),
       ifr::Form(2, {ifr::Numeric({.Id = 1, .Prompt = port}, {}, EFI_IFR_TYPE_NUM_SIZE_16, 65535),
                     ifr::String({.Id = 4, .Offset = 24, .Prompt = secret}, 16),
                     ifr::SuppressIf(ifr::Boolean(true),
                                     {ifr::String({.Id = 6, .Offset = 60, .Prompt = keyword}, 16)})})});
  const std::u16string old_secret = u"ChapSecret1234";
  ByteVector attempt_values(96);
  CopyBytes(attempt_values, BytesOf(uint16_t{3260}));
  CopyBytes(MutableByteSpan(attempt_values).subspan(24), BytesOfElements(std::u16string_view(old_secret)));
  CopyBytes(MutableByteSpan(attempt_values).subspan(60), BytesOfElements(std::u16string_view(old_secret)));
  driver.OnCallback = [&](const FormsDriver::Call& call) {
    // Other questions and actions are accepted and change nothing; only opening the attempt fills
    // the form.
    if (call.Question != kOpenAttempt || call.Action != EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
    std::u16string update = u"OFFSET=0&WIDTH=96&VALUE=" + BufferToHexString(attempt_values);
    size_t size = 0;
    // The false asks the browser to take the values rather than hand them out. They come from the
    // driver and not the user, so the review must not list them.
    return gFormBrowser2.BrowserCallback(&gFormBrowser2, &size, update.data(), false, nullptr, nullptr);
  };
  EnterSetup();
  Choose("Security");
  Choose("Set Administrator Password");
  // The new password and its confirmation; the Enter after the loop presses Ok.
  for (const std::u16string_view text : {u"abcd", u"abcd"}) {
    host::Type(text);
    host::Press(host::kEnter);
  }
  host::Press(host::kEnter);
  host::Press(SCAN_ESC);
  GoToTab("Advanced");
  Choose("Fixture Forms");
  WaitForAnimations();
  Choose("Enroll Certificate");
  ClickText(u"Attempt 1");
  WaitForAnimations();
  // Shows that the driver's values arrived. Without this, the missing Target Port line in the
  // review would prove nothing.
  EXPECT_EQ(ValueOf(u"Target Port"), "3260");
  Enter("CHAP Secret", u"NewSecret56789");
  host::Press(SCAN_F10);
  WaitForAnimations();
  host::SaveScreenshot("change_review_secrets");
  const std::vector<ChangeLine> review = BuildChangeLines();
  // The port, the hidden copy and the untouched checkbox are absent. Secrets are listed without
  // values, and the action, which has none, is listed as done.
  EXPECT_THAT(TextsOf(review), ElementsAre(u"Set Administrator Password [changed]", u"CHAP Secret [changed]",
                                           u"Fixture Forms: Enroll Certificate [done]"));
  // What Ok writes.
  ASSERT_EQ(WriteChangeLog(review), EFI_SUCCESS);
  const std::vector<std::u16string> log = ReadChangeLog();
  ASSERT_EQ(log.size(), 4);
  // Skips the log's first line, which the review does not have.
  EXPECT_EQ(std::vector(log.begin() + 1, log.end()), TextsOf(review));
  const ByteVector stored = host::VariableBytes(u"BiosEventLog", gVemoVariableGuid);
  // Searches the raw bytes for three forms of each secret, the driver's old one included. The slot
  // of 32 is the 16 characters of the CHAP string.
  for (const auto& [text, slot] :
       {std::pair{std::u16string_view(u"abcd"), size_t{40}}, {old_secret, 32}, {u"NewSecret56789", 32}}) {
    for (const ByteVector& form : FormsOf(text, slot)) EXPECT_FALSE(Holds(stored, form));
  }
}
