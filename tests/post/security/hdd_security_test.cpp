#include <gmock/gmock.h>

#include "board/storage/drive_security.h"
#include "engine/data/setup_tables.h"
#include "engine/variables/variable_cache.h"
#include "generated/board_variables.h"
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
#include "tests/support/reference_board.h"

namespace {

using namespace testing;

class HddSecurityTest : public Test {
 protected:
  HddSecurityTest() { DescribeSataDrive(host::Drive::Attach(host::SataPath(2)).Handle, 2, u"VEMO SSD"); }

  static void StartDriverWithDrive() {
    StartDriver();
    board::InstallDriveSecurity();
  }

  static void PowerOnLocked() {
    host::RunEarlierBoot([] {
      StartDriverWithDrive();
      ASSERT_TRUE(SetHddPassword(0, u"user", HddPasswordType::User));
      ASSERT_TRUE(SetHddPassword(0, u"master", HddPasswordType::Master));
    });
    StartBoard();
    StoreBootTimeout(1);
    AddBootTarget(1, {.ExitStatus = EFI_ABORTED});
    AddBootTarget(2);
    StartPost();
    Expect(u"P2:VEMO SSD");
  }

  static void Expect(std::u16string_view text) {
    EXPECT_TRUE(host::RunUntil([text] { return host::ConsoleShows(text); })) << host::ConsoleDump();
  }

  static bool IsLocked() { return (gHddSecurityDevices.at(0).Status() & kHddLocked) != 0; }
};

TEST_F(HddSecurityTest, FiveWrongPasswordsLeaveTheDriveLocked) {
  PowerOnLocked();
  Expect(u"Press ESC To Enter Master Password");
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
  host::Type(u"wrong\r\rUser\r");
  EXPECT_FALSE(IsLocked());
  DisableSataSettingsPreservation();
  host::RunToEnd();
  EXPECT_THAT(host::DebugLog(), HasSubstr("drive 2: command EF, features 90, count 6"));
  EXPECT_LT(host::DebugLog().rfind("drive 2: frozen"), host::DebugLog().find("starting the target"));
  EXPECT_THAT(StartedOptions(), ElementsAre(1, 2));
}

TEST_F(HddSecurityTest, EscapeLeavesAllFiveTriesForTheMasterPassword) {
  PowerOnLocked();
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
  gPostManager.ShowPostMessageBox = [](const char16_t*, const char16_t*, MESSAGE_BOX_TYPE, uint8_t*) {
    ++boxes;
    return EFI_SUCCESS;
  };
  const CONTROL_INFO user{.Variable = kVariableDriveSecurity,
                          .Offset = offsetof(HDD_SECURITY_STATUS, UserPassword)};

  EXPECT_EQ(SetHddPasswordControl(user, u"secret"), EFI_SUCCESS);
  RefreshHddSecurityStatus();
  EXPECT_EQ(CheckHddPasswordControl(user, u"wrong", true), EFI_UNSUPPORTED);
  EXPECT_EQ(CheckHddPasswordControl(user, u"secret", true), EFI_SUCCESS);
  EXPECT_EQ(SetHddPasswordControl(user, u""), EFI_SUCCESS);
  RefreshHddSecurityStatus();
  EXPECT_EQ(CheckHddPasswordControl(user, u"", false), EFI_UNSUPPORTED);

  FreezeLockAllHdds();
  EXPECT_EQ(SetHddPasswordControl(user, u"late"), EFI_ACCESS_DENIED);
  EXPECT_EQ(boxes, 1u);
  EXPECT_EQ(SetHddPasswordControl({.Variable = kVariableEngineData}, u"other"), EFI_UNSUPPORTED);
}

TEST_F(HddSecurityTest, ADriveThatHasHadEnoughAsksForAPowerCycle) {
  PowerOnLocked();
  for (size_t i = 0; i < 4; ++i) UnlockHdd(u"guess", gHddSecurityDevices.at(0), HddPasswordType::User);
  host::Type(u"a\r\r");
  Expect(u"Power-off the system and then power it on to unlock the drive");
}

}  // namespace
