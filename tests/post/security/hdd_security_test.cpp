/*
 * Tests the handling of hard disk passwords against a simulated SATA drive. The passwords are set
 * during an earlier boot, so the next power-on finds the drive locked and asks for one. Tests then
 * type at the built-in prompt or answer through another driver's prompt, and check the drive's own
 * lock state and the boot options started. The setup page's controls are called directly, without
 * a locked drive.
 */
#include <gmock/gmock.h>

#include "board/storage/drive_security.h"
#include "engine/data/setup_tables.h"
#include "engine/library/hii_strings.h"
#include "engine/variables/variable_cache.h"
#include "generated/board_variables.h"
#include "generated/strings.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "post/hooks/sata_reset.h"
#include "post/post_manager.h"
#include "post/security/hdd_unlock.h"
#include "tests/host/handles.h"
#include "tests/host/keyboard.h"
#include "tests/host/machine.h"
#include "tests/host/processor.h"
#include "tests/host/text_console.h"
#include "tests/host/variables.h"
#include "tests/support/boot_targets.h"
#include "tests/support/post_ui_provider.h"
#include "tests/support/reference_board.h"

namespace {

using namespace testing;

class HddSecurityTest : public Test {
 protected:
  // The drive is attached before the test body runs, so it is present for an earlier boot as well.
  // Port 2 gives the P2 in the prompts.
  HddSecurityTest() { DescribeSataDrive(host::Drive::Attach(host::SataPath(2)).Handle, 2, u"VEMO SSD"); }

  static void StartDriverWithDrive() {
    StartDriver();
    board::InstallDriveSecurity();
  }

  // Returns once the prompt is on the screen, so that a test can type straight away.
  static void PowerOnLocked() {
    PrepareLockedDrive();
    StartPost();
    Expect(u"P2:VEMO SSD");
  }

  static void PrepareLockedDrive() {
    // A drive locks itself at power-on only if a password was set before, hence the separate boot.
    host::RunEarlierBoot([] {
      StartDriverWithDrive();
      ASSERT_TRUE(SetHddPassword(0, u"user", HddPasswordType::User));
      ASSERT_TRUE(SetHddPassword(0, u"master", HddPasswordType::Master));
    });
    StartBoard();
    StoreBootTimeout(1);
    // The first target returns with an error, so booting goes on to the second and a test can see
    // both starts.
    AddBootTarget(1, {.ExitStatus = EFI_ABORTED});
    AddBootTarget(2);
  }

  static void Expect(std::u16string_view text) {
    EXPECT_TRUE(host::RunUntil([text] { return host::ConsoleShows(text); })) << host::ConsoleDump();
  }

  static bool IsLocked() { return (gHddSecurityDevices.at(0).Status() & kHddLocked) != 0; }
};

TEST_F(HddSecurityTest, FiveWrongPasswordsLeaveTheDriveLocked) {
  PowerOnLocked();
  Expect(u"Press ESC To Enter Master Password");
  // Each wrong password takes two Enters, one to submit it and one to dismiss the message. Three
  // tries go to the user password and the remaining two to the master password, five in all.
  host::Type(u"a\r\rb\r\rc\r\r");
  Expect(u"Enter Master password:");
  host::Type(u"d\r\re\r");
  Expect(u"Invalid Password. HDD is Locked");
  host::Press(host::kEnter);
  EXPECT_EQ(host::RunToEnd(), host::FirmwareState::Halted);
  EXPECT_TRUE(IsLocked());
}

TEST_F(HddSecurityTest, TheRightPasswordUnlocksAndOneFreezePrecedesTheBoots) {
  PowerOnLocked();
  // The password was set as "user", so this also shows that case is ignored.
  host::Type(u"wrong\r\rUser\r");
  EXPECT_FALSE(IsLocked());
  DisableSataSettingsPreservation();
  host::RunToEnd();
  EXPECT_THAT(host::DebugLog(), HasSubstr("drive 2: command EF, features 90, count 6"));
  // The last freeze has to come before the first start. If there were no freeze, rfind would give
  // the largest position and the comparison would fail.
  EXPECT_LT(host::DebugLog().rfind("drive 2: frozen"), host::DebugLog().find("starting the target"));
  EXPECT_THAT(StartedOptions(), ElementsAre(1, 2));
}

TEST_F(HddSecurityTest, EscapeLeavesAllFiveTriesForTheMasterPassword) {
  PowerOnLocked();
  // Escape uses up no try: four wrong entries still leave the fifth for the right one.
  host::Press(SCAN_ESC);
  host::Type(u"a\r\rb\r\rc\r\rd\r\rmaster\r");
  EXPECT_FALSE(IsLocked());
  EXPECT_TRUE(gHddSecurityDevices[0].UnlockedWithMaster);
}

TEST_F(HddSecurityTest, TheSetupPageSetsChecksAndClearsAndReportsARefusal) {
  StartDriverWithDrive();
  RegisterHddSecurityNotify();
  LoadVariableCache();
  static size_t boxes = 0;
  // The message box is replaced by a counter, so no key press is needed and the refusal can be
  // counted.
  gPostManager.ShowPostMessageBox = [](const char16_t*, const char16_t*, MESSAGE_BOX_TYPE, uint8_t*) {
    ++boxes;
    return EFI_SUCCESS;
  };
  // The offset within the status record tells the controls which password is meant.
  const CONTROL_INFO user{.Variable = kVariableDriveSecurity,
                          .Offset = offsetof(HDD_SECURITY_STATUS, UserPassword)};

  EXPECT_EQ(SetHddPasswordControl(user, u"secret"), EFI_SUCCESS);
  RefreshHddSecurityStatus();
  EXPECT_EQ(CheckHddPasswordControl(user, u"wrong", true), EFI_UNSUPPORTED);
  EXPECT_EQ(CheckHddPasswordControl(user, u"secret", true), EFI_SUCCESS);
  // An empty new password removes the old one. After that even an empty entry fails the check, as
  // there is no password to compare with.
  EXPECT_EQ(SetHddPasswordControl(user, u""), EFI_SUCCESS);
  RefreshHddSecurityStatus();
  EXPECT_EQ(CheckHddPasswordControl(user, u"", false), EFI_UNSUPPORTED);

  FreezeLockAllHdds();
  // A frozen drive refuses password changes, and this refusal is the only call here that shows a
  // box.
  EXPECT_EQ(SetHddPasswordControl(user, u"late"), EFI_ACCESS_DENIED);
  EXPECT_EQ(boxes, 1u);
  EXPECT_EQ(SetHddPasswordControl({.Variable = kVariableEngineData}, u"other"), EFI_UNSUPPORTED);
}

TEST_F(HddSecurityTest, ADriveThatHasHadEnoughAsksForAPowerCycle) {
  PowerOnLocked();
  // These four guesses bypass the prompt but count in the drive. The single wrong entry typed
  // below is therefore its fifth, although the prompt has seen just one.
  for (size_t i = 0; i < 4; ++i) UnlockHdd(u"guess", gHddSecurityDevices.at(0), HddPasswordType::User);
  host::Type(u"a\r\r");
  Expect(u"Power-off the system and then power it on to unlock the drive");
}

// Another driver draws the drive's prompt and reads the typing; the drive alone judges what was typed.
struct ProviderTyping {
  std::vector<std::pair<EFI_STATUS, std::u16string>> Typed;
  bool Locked;
  size_t Reads;
};

class ProviderHddTest : public HddSecurityTest, public WithParamInterface<ProviderTyping> {
 protected:
  static void InstallProvider() {
    // The records are static and would otherwise carry over from the case before.
    reads_ = 0;
    titles_.clear();
    messages_.clear();
    static POST_UI_PROVIDER_PROTOCOL provider{
        // Esc once the test's typing is used up.
        .ReadMaskedText = [](char16_t* buffer, size_t maximum, size_t, size_t, size_t) -> EFI_STATUS {
          const auto& typed = GetParam().Typed;
          if (reads_ >= typed.size()) return ++reads_, EFI_ABORTED;
          const auto& [status, text] = typed[reads_++];
          // The text reaches the buffer whatever the status is, which the case of the failed reads
          // relies on.
          text.copy(buffer, maximum);
          return status;
        },
        .DrawPromptBox =
            [](EFI_STRING_ID title, size_t, size_t* column, size_t* row) {
              titles_.push_back(GetText(title));
              *column = 20;
              *row = 10;
            },
        .ShowPromptMessage = [](size_t, EFI_STRING_ID message, size_t, size_t,
                                BOOLEAN) { messages_.push_back(message); },
    };
    InstallPostUiProvider(provider);
  }

  static inline size_t reads_ = 0;
  static inline std::vector<std::u16string> titles_;
  static inline std::vector<EFI_STRING_ID> messages_;
};

TEST_P(ProviderHddTest, AnswersOnlyWhatTheDriveAccepts) {
  PrepareLockedDrive();
  InstallProvider();
  StartPost();
  EXPECT_EQ(host::RunToEnd(), host::FirmwareState::Halted);
  EXPECT_EQ(IsLocked(), GetParam().Locked);
  EXPECT_EQ(reads_, GetParam().Reads);
  EXPECT_THAT(titles_, Contains(u"P2:VEMO SSD"));
  EXPECT_EQ(std::ranges::count(messages_, STR_HDD_LOCKED), GetParam().Locked ? 1 : 0);
  EXPECT_FALSE(host::ConsoleShows(u"VEMO SSD"));
  // Both targets start in every case: a drive that stays locked does not stop the boot.
  EXPECT_THAT(StartedOptions(), ElementsAre(1, 2));
}

// In the first case the second entry fits. In the second, Escape leads to the master password. In
// the third, each failed read gives up one of the two prompts, so the drive stays locked after 2
// reads. The last offers six guesses, of which only five are read.
INSTANTIATE_TEST_SUITE_P(
    Typing, ProviderHddTest,
    Values(ProviderTyping{{{EFI_SUCCESS, u"wrong"}, {EFI_SUCCESS, u"User"}}, false, 2},
           ProviderTyping{{{EFI_ABORTED, u""}, {EFI_SUCCESS, u"master"}}, false, 2},
           // A failed read does not count as typing, even with the right text in the buffer.
           ProviderTyping{{{EFI_DEVICE_ERROR, u"user"}, {EFI_TIMEOUT, u"master"}}, true, 2},
           ProviderTyping{std::vector(6, std::pair{EFI_SUCCESS, std::u16string(u"guess")}), true, 5}));

}  // namespace
