// Roads of the whole firmware on which other drivers and stored variables decide sizes, each run with one
// pool allocation after another failed.
#include "tests/support/failed_allocations.h"
#include "board/boot/boot_manager.h"
#include "engine/text/post_services.h"
#include "gui/setup/frame/setup_session.h"
#include "tests/support/boot_targets.h"
#include "tests/support/forms_driver.h"
#include "tests/support/reference_board.h"
#include "tests/support/setup_fixture.h"

using namespace std::chrono_literals;

namespace {

class FailedAllocations : public SetupFixture, public testing::WithParamInterface<Refusal> {
 protected:
  void SetUp() override {
    for (const uint16_t number : {1, 2, 3}) AddBootTarget(number);
    StoreBootOrder({1, 2, 3});
  }

  // The driver's entry too may stop, so it runs on the firmware's thread.
  static void StartBootManager() {
    host::Start([] {
      if (!EFI_ERROR(StartDriver())) board::RunBootManager();
    });
  }

  static bool Running() { return host::State() == host::FirmwareState::Running; }
};

TEST_P(FailedAllocations, PostBootsWithItsStoredVariables) {
  const auto road = [] {
    StartBootManager();
    host::RunToEnd();
  };
  EXPECT_GT(FailEachPoolAllocation(road, GetParam()), 0u);
}

TEST_P(FailedAllocations, SetupGathersFormsetsThatComeAndGo) {
  FormsDriver driver;
  driver.Publish({ifr::Form(1, {ifr::Numeric({1}), ifr::Ref(2)}), ifr::Form(2, {ifr::Checkbox({2, 1})})});
  const auto road = [&] {
    gEnterSetupRequested = true;
    StartBootManager();
    if (!host::RunUntil([] { return gSetupScreensBuilt || !Running(); })) return;
    WaitForAnimations();
    driver.Publish({ifr::Form(1, {ifr::Numeric({1}), ifr::Numeric({3, 2}), ifr::Ref(2)}),
                    ifr::Form(2, {ifr::Checkbox({2, 1})})});
    WaitForAnimations();
    driver.Withdraw();
    WaitForAnimations();
    host::Press({SCAN_F10, host::kEnter});
    host::RunToEnd();
  };
  EXPECT_GT(FailEachPoolAllocation(road, GetParam()), 0u);
}

INSTANTIATE_TEST_SUITE_P(, FailedAllocations,
                         testing::Values(Refusal::OnlyThatOne, Refusal::ThatAndEveryLater));

}  // namespace
