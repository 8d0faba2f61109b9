#include <gmock/gmock.h>

#include "engine/data/setup_tables.h"
#include "engine/library/hii.h"
#include "generated/board_variables.h"
#include "generated/strings.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "platform/uefi/driver_binding.h"
#include "platform/uefi/driver_health.h"
#include "post/health/boot_device_repair.h"
#include "post/health/driver_health.h"
#include "post/post_manager.h"
#include "tests/host/handles.h"
#include "tests/host/machine.h"
#include "tests/host/variables.h"
#include "tests/support/boot_targets.h"
#include "tests/support/reference_board.h"

namespace {

using namespace testing;

// The second driver, after the board's own. It manages one controller with one child.
class DriverHealthTest : public Test {
 protected:
  DriverHealthTest() {
    // The driver's handle belonged to an earlier machine.
    driver_ = nullptr;
    state_ = EfiDriverHealthStatusRepairRequired;
    state_after_repair_ = EfiDriverHealthStatusHealthy;
    shown_.clear();
    answer_ = kButtonOkOrYes;
    StartDriver();
    controller_ = host::NewDeviceHandle(host::PciPath(5));
    child_ = host::NewDeviceHandle(host::PciPath(6));
    InstallProtocol(driver_, health_);
    gPostManager.ShowPostMessageBox = [](const char16_t*, const char16_t* message, MESSAGE_BOX_TYPE,
                                         uint8_t* button) {
      shown_ = message;
      *button = answer_;
      return EFI_SUCCESS;
    };
  }

  static EFI_STATUS GetHealthStatus(EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE controller, EFI_HANDLE child,
                                    EFI_DRIVER_HEALTH_STATUS* state, EFI_DRIVER_HEALTH_HII_MESSAGE** messages,
                                    EFI_HII_HANDLE* form) {
    if (controller != controller_ || (child != nullptr && child != child_)) return EFI_UNSUPPORTED;
    *state = state_;
    if (messages == nullptr) return EFI_SUCCESS;
    std::vector<EFI_DRIVER_HEALTH_HII_MESSAGE> list(20, {gHiiHandle, STR_HDD, 0});
    list.emplace_back();
    *messages = static_cast<EFI_DRIVER_HEALTH_HII_MESSAGE*>(CopyToPool(BytesOfElements(list)));
    *form = gHiiHandle;
    return EFI_SUCCESS;
  }

  static void Manage(EFI_HANDLE handle, const EFI_GUID& protocol, EFI_HANDLE agent) {
    void* opened = nullptr;
    ASSERT_EQ(gBS->OpenProtocol(handle, &protocol, &opened, agent, handle, EFI_OPEN_PROTOCOL_BY_DRIVER),
              EFI_SUCCESS);
  }

  static inline EFI_HANDLE driver_, controller_, child_;
  static inline EFI_DRIVER_HEALTH_STATUS state_ = EfiDriverHealthStatusRepairRequired;
  static inline EFI_DRIVER_HEALTH_STATUS state_after_repair_ = EfiDriverHealthStatusHealthy;
  static inline std::u16string shown_;
  static inline uint8_t answer_ = kButtonOkOrYes;
  static inline EFI_DRIVER_HEALTH_PROTOCOL health_{
      GetHealthStatus,
      [](EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE, EFI_HANDLE, EFI_DRIVER_HEALTH_REPAIR_NOTIFY) {
        state_ = state_after_repair_;
        return EFI_SUCCESS;
      }};
  CONTROL_INFO control_{.PageId = 3};
};

TEST_F(DriverHealthTest, TheBoardsDriverIsNamedAndRepaired) {
  EXPECT_EQ(GetDriverHealthItemText(0), u"Simulated Disk Array Driver     Repair Required");
  EXPECT_EQ(GetDriverHealthItemText(2), std::nullopt);
  RefreshDriverHealthControllers(0);
  RunDriverHealthAction(control_, 0);
  EXPECT_EQ(GetDriverHealthControllerText(0), u"Simulated Disk Array     Healthy");
}

TEST_F(DriverHealthTest, ARepairThatNeedsConfigurationShowsTheMessagesAndLinksTheForm) {
  state_after_repair_ = EfiDriverHealthStatusConfigurationRequired;
  PAGE_INFO& form =
      gPageTable.emplace_back(PAGE_INFO{.HiiHandle = gHiiHandle, .PageId = 77, .Flags = PAGE_FLAG_UNLISTED});
  RefreshDriverHealthControllers(1);
  EXPECT_EQ(ReadRecordVariable<HEALTH_CONTROLLER_COUNT_VARIABLE>()->Count, 2);
  RunDriverHealthAction(control_, 1);
  EXPECT_EQ(std::ranges::count(shown_, u'\n'), 15);
  EXPECT_EQ(control_.TargetPageId, 77);
  EXPECT_EQ(form.ParentPageId, 3);
  EXPECT_FALSE(form.Has(PAGE_FLAG_UNLISTED));
}

TEST_F(DriverHealthTest, ARebootNeedsConsentAndNonsenseDoesNothing) {
  state_ = EFI_DRIVER_HEALTH_STATUS{99};
  RefreshDriverHealthControllers(1);
  EXPECT_TRUE(GetDriverHealthControllerText(0)->starts_with(u"Controller "));
  RunDriverHealthAction(control_, 0);
  RunDriverHealthAction(control_, 9);
  EXPECT_EQ(shown_, u"");

  state_ = EfiDriverHealthStatusRebootRequired;
  RefreshDriverHealthControllers(1);
  for (const auto& [answer, end] : {std::pair{kButtonCancelOrNo, host::FirmwareState::Returned},
                                    {kButtonOkOrYes, host::FirmwareState::Reset}}) {
    answer_ = answer;
    host::Start([this] { RunDriverHealthAction(control_, 0); });
    EXPECT_EQ(host::RunToEnd(), end);
  }
}

TEST_F(DriverHealthTest, ABootDeviceIsRepairedByTheDriverThatManagesIt) {
  // Two agents that manage each other.
  Manage(driver_, EFI_DRIVER_HEALTH_PROTOCOL::kGuid, child_);
  Manage(child_, EFI_DEVICE_PATH_PROTOCOL::kGuid, driver_);
  const DevicePath file = CreateFileDevicePath(controller_, u"\\os.efi");
  EXPECT_EQ(RepairBootDeviceDriverHealth(file), EFI_UNSUPPORTED);

  Manage(controller_, EFI_DEVICE_PATH_PROTOCOL::kGuid, driver_);
  EXPECT_EQ(RepairBootDeviceDriverHealth(file), EFI_SUCCESS);
  EXPECT_EQ(state_, EfiDriverHealthStatusHealthy);
}

// The driver keeps asking for a reconnect: each one needs the user's consent, and it is made once.
TEST_F(DriverHealthTest, AReconnectIsConsentedToEachTimeAndMadeOnce) {
  static std::vector<std::string> log;
  static std::vector<uint8_t> answers = {kButtonCancelOrNo, kButtonOkOrYes, kButtonOkOrYes};
  static EFI_DRIVER_BINDING_PROTOCOL binding{
      .Supported = [](auto, EFI_HANDLE controller,
                      auto) { return controller == controller_ ? EFI_SUCCESS : EFI_UNSUPPORTED; },
      .Start =
          [](auto, EFI_HANDLE controller, auto) {
            log.emplace_back("start");
            Manage(controller, EFI_DEVICE_PATH_PROTOCOL::kGuid, driver_);
            return EFI_SUCCESS;
          },
      .Stop =
          [](auto, EFI_HANDLE controller, auto, auto) {
            log.emplace_back("stop");
            return gBS->CloseProtocol(controller, &EFI_DEVICE_PATH_PROTOCOL::kGuid, driver_, controller);
          },
  };
  InstallProtocol(driver_, binding);
  Manage(controller_, EFI_DEVICE_PATH_PROTOCOL::kGuid, driver_);
  gPostManager.ShowPostMessageBox = [](const char16_t*, const char16_t* message, MESSAGE_BOX_TYPE type,
                                       uint8_t* button) {
    log.emplace_back(type == MESSAGE_BOX_OK_CANCEL ? "box" : "other box");
    shown_ = message;
    *button = answers.at(std::ranges::count(log, "box") - 1);
    return EFI_SUCCESS;
  };

  state_ = EfiDriverHealthStatusReconnectRequired;
  RefreshDriverHealthControllers(1);
  EXPECT_TRUE(GetDriverHealthControllerText(0)->ends_with(u"     Reconnect Required"));
  for (size_t i = 0; i < answers.size(); ++i) RunDriverHealthAction(control_, 0);
  EXPECT_EQ(shown_, u"Proceed with Reconnecting the Controller");
  EXPECT_THAT(log, ElementsAre("box", "box", "stop", "start", "box", "stop", "start"));
}

}  // namespace
