#include <gmock/gmock.h>

#include "engine/browser/form_browser.h"
#include "engine/front_end.h"
#include "engine/variables/variable_cache.h"
#include "gui/setup/dialogs/change_log.h"
#include "gui/setup/frame/setup_session.h"
#include "platform/protocols/vemo_variables.h"
#include "platform/support/strings.h"
#include "tests/host/variables.h"
#include "tests/support/forms_driver.h"
#include "tests/support/reference_board.h"
#include "tests/support/setup_fixture.h"

using host::FirmwareState;
using testing::ElementsAre;

class ConfirmActions : public SetupFixture {
 protected:
  static std::u16string StoredTag() {
    return TextFromBytes(
        SliceBytes(ByteSpan(host::VariableBytes(SETUP_VARIABLE::kName, SETUP_VARIABLE::kGuid)),
                   offsetof(SETUP_VARIABLE, AssetTag)));
  }

  static void RunExitAction(std::string_view row) {
    GoToTab("Exit");
    Choose(row);
    host::Press(host::kEnter);
  }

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
  host::Press({SCAN_F10, SCAN_ESC, SCAN_F10});
  EXPECT_TRUE(Shows(u"Asset Tag []->[Lab]"));
  host::Press(host::kEnter);

  EXPECT_EQ(host::RunToEnd(), FirmwareState::Reset);
  EXPECT_EQ(StoredTag(), u"Lab");
  EXPECT_THAT(ReadChangeLog(),
              ElementsAre(testing::SizeIs(21), u"Asset Tag []->[Lab]", u"Interrupt (hex) [4]->[1f]"));
}

TEST_F(ConfirmActions, ASaveWithoutChangesKeepsTheOldLogEvenAnUnterminatedOne) {
  WriteVariable(u"BiosEventLog", gVemoVariableGuid, kVariableStoredRuntime,
                BytesOfElements(std::u16string(u"Old")));
  EnterSetup();
  ClickText(u"Last Modified");
  EXPECT_TRUE(Shows(u"Old"));
  host::Press({SCAN_ESC, SCAN_F10});
  EXPECT_TRUE(Shows(u"You have not made any changes"));
  host::Press(host::kEnter);
  EXPECT_EQ(host::RunToEnd(), FirmwareState::Reset);
  EXPECT_THAT(ReadChangeLog(), ElementsAre(u"Old"));
}

TEST_F(ConfirmActions, AFullStoreIsReportedAndSetupStaysOpenWithTheEdits) {
  EnterSetup();
  Enter("Asset Tag", u"Lab");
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
  const auto objection = ifr::NoSubmitIf(ifr::Boolean(true), driver.AddString(u"Not now"));
  driver.Publish({ifr::Form(1, {ifr::Numeric({1}, {objection})})});
  EnterSetup();
  Enter("Asset Tag", u"Lab");
  const auto stored = host::Nvram();
  RunExitAction("Save & Exit Setup");
  EXPECT_TRUE(Shows(u"Submit error") && Shows(u"Not now"));
  host::Press(host::kEnter);
  EXPECT_TRUE(gGraphicalSetupActive);
  EXPECT_EQ(host::Nvram(), stored);
}

TEST_F(ConfirmActions, PreviousValuesDefaultsAndUserDefaultsEachBringBackTheirOwn) {
  EnterSetup();
  Enter("Asset Tag", u"User");
  RunExitAction("Save as User Defaults");
  GoToTab("Main");
  Enter("Asset Tag", u"Saved");
  GoToTab("Exit");
  Choose("Discard Changes & Reset");
  host::Press({SCAN_ESC, SCAN_DOWN, host::kEnter, host::kEnter});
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
  EFI_STATUS status = EFI_NOT_READY;
  host::Start(
      [&] { status = gFormBrowser2.SendForm(&gFormBrowser2, &handle, 1, nullptr, 0, nullptr, nullptr); });
  ASSERT_TRUE(host::RunUntil([] { return gSetupScreensBuilt; }));
  WaitForAnimations();
  EXPECT_FALSE(Shows(u"Main"));
  Enter("Fixture prompt", u"7");
  host::Press({SCAN_ESC, host::kEnter});

  EXPECT_EQ(host::RunToEnd(), FirmwareState::Returned);
  EXPECT_EQ(status, EFI_SUCCESS);
  EXPECT_THAT(driver.Routed, testing::IsEmpty());
}

TEST_F(ConfirmActions, ARefusedFormIsNamedAndDroppingItsChangesSavesTheRest) {
  FormsDriver driver;
  const EFI_STRING_ID prompt = driver.AddString(u"Link Speed");
  driver.Publish({ifr::Form(1, {ifr::Numeric({.Id = 1, .Prompt = prompt})})});
  driver.RouteStatus = EFI_UNSUPPORTED;
  EnterSetup();
  Enter("Asset Tag", u"Lab");
  GoToTab("Advanced");
  Choose("Fixture Forms");
  WaitForAnimations();
  Enter("Link Speed", u"5");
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

  host::Press({SCAN_F10, host::kEnter});
  WaitForAnimations();
  host::Press(host::kEnter);
  EXPECT_EQ(host::RunToEnd(), FirmwareState::Reset);
  EXPECT_EQ(StoredTag(), u"Lab");
  EXPECT_EQ(driver.Storage[0], 0);
  EXPECT_THAT(ReadChangeLog(), ElementsAre(testing::SizeIs(21), u"Asset Tag []->[Lab]"));
}

TEST_F(ConfirmActions, TheReviewListsAnotherDriversFormsAndAPasswordWithoutItsValue) {
  FormsDriver driver(ByteVector(32));
  const EFI_STRING_ID speed = driver.AddString(u"Link Speed");
  const EFI_STRING_ID secret = driver.AddString(u"Port Password");
  driver.Publish({ifr::Form(1, {ifr::Numeric({.Id = 1, .Prompt = speed}),
                                ifr::SuppressIf(ifr::Boolean(true), {ifr::Numeric({.Id = 3, .Offset = 2})}),
                                ifr::Password({.Id = 2, .Offset = 8, .Prompt = secret}, 8)})});
  EnterSetup();
  GoToTab("Advanced");
  Choose("Fixture Forms");
  WaitForAnimations();
  Enter("Link Speed", u"5");
  const CONTROL_INFO& password = driver.Control(2);
  gVariableCache.Write(password.Variable, password.Offset, BytesOfElements(std::u16string_view(u"abc")));
  const CONTROL_INFO& hidden = driver.Control(3);
  gVariableCache.Write(hidden.Variable, hidden.Offset, BytesOf(uint8_t{7}));
  host::Press(SCAN_F10);
  WaitForAnimations();
  EXPECT_TRUE(Shows(u"Link Speed [0]->[5]"));
  host::Press(host::kEnter);
  EXPECT_EQ(host::RunToEnd(), FirmwareState::Reset);
  EXPECT_THAT(ReadChangeLog(), ElementsAre(testing::SizeIs(21), u"Link Speed [0]->[5]", u"Port Password",
                                           u"Fixture prompt [0]->[7]"));
}
