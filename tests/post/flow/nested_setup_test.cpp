#include <gmock/gmock.h>

#include "engine/front_end.h"
#include "gui/toolkit/widgets/front_end.h"
#include "post/flow/boot_flow.h"
#include "post/post_state.h"
#include "tests/host/images.h"
#include "tests/support/boot_targets.h"
#include "tests/support/reference_board.h"
#include "tests/support/setup_fixture.h"

namespace {

using namespace testing;

// The second boot option is a program that asks the boot manager for setup.
class NestedSetupTest : public SetupFixture {
 protected:
  NestedSetupTest() {
    StartBoard();
    StoreBootTimeout(3);
    StartInMode(StartModeOption::Advanced);
    AddBootTarget(1);
    host::Drive& drive = host::AttachUsbDrive();
    const ByteVector content = ByteWriter().AsciiString("asks for setup").Take();
    drive.AddFile(u"\\ask.efi", content);
    host::RegisterImage(content, {[this](EFI_HANDLE, EFI_LOADED_IMAGE_PROTOCOL&) {
                          result_ = RunPostAndBoot();
                          return EFI_SUCCESS;
                        }});
    StoreBootOption(2, {LOAD_OPTION_ACTIVE,
                        u"Asker",
                        ToVector(CreateFileDevicePath(drive.Handle, u"\\ask.efi").Bytes()),
                        {}});
    StoreBootOrder({1, 2});
  }

  static void LeaveSetup() {
    GoToTab("Exit");
    Choose("Discard Changes & Exit");
    host::Press(host::kEnter);
  }

  void UseNestedSetup() {
    ASSERT_TRUE(host::RunUntil([] { return gPostNestingCount == 2 && Shows(u"Monitor"); }));
    GoToTab("Monitor");
    LeaveSetup();
    ASSERT_TRUE(host::RunUntil([this] { return result_ == EFI_SUCCESS; }));
  }

  static void ExpectBoot() {
    EXPECT_EQ(host::RunToEnd(), host::FirmwareState::Halted);
    EXPECT_THAT(StartedOptions(), ElementsAre(1));
  }

  std::optional<EFI_STATUS> result_;
};

TEST_F(NestedSetupTest, FromTheBootOrder) {
  StoreBootOrder({2, 1});
  StartPost();
  UseNestedSetup();
  ExpectBoot();
}

TEST_F(NestedSetupTest, FromTheBootMenu) {
  StartPost();
  ASSERT_TRUE(host::RunUntil([] { return gPostState == POST_STATE_WAITING_FOR_KEYS; }));
  host::Press(SCAN_F8);
  ASSERT_TRUE(host::RunUntil([] { return gModalDialogOpen; }));
  host::Press({SCAN_DOWN, host::kEnter});
  UseNestedSetup();
  ExpectBoot();
}

TEST_F(NestedSetupTest, FromSetup) {
  EnterSetup();
  GoToTab("Boot");
  Choose("Asker");
  UseNestedSetup();
  EXPECT_TRUE(gGraphicalSetupActive);
  GoToTab("Monitor");
  LeaveSetup();
  ExpectBoot();
}

}  // namespace
