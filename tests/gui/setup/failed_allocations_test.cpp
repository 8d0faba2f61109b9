// Roads of the whole firmware on which other drivers and stored variables decide sizes, each run with one
// pool allocation after another failed.
#include "tests/support/failed_allocations.h"
#include "board/boot/boot_manager.h"
#include "engine/text/post_services.h"
#include "gui/setup/forms/favorites.h"
#include "gui/setup/frame/setup_session.h"
#include "platform/protocols/vemo_variables.h"
#include "platform/support/strings.h"
#include "platform/support/variables.h"
#include "tests/support/boot_targets.h"
#include "tests/support/forms_driver.h"
#include "tests/support/reference_board.h"
#include "tests/support/setup_fixture.h"

using namespace std::chrono_literals;

namespace {

constexpr EFI_GUID kLayoutGuid = "4DB88A62-6721-47A0-9082-280B00323594"_guid;

class FailedAllocations : public SetupFixture, public testing::WithParamInterface<Refusal> {
 protected:
  void SetUp() override {
    for (const uint16_t number : {1, 2, 3}) AddBootTarget(number);
    StoreBootOrder({1, 2, 3});
  }

  // The driver's entry too may stop, so it runs on the firmware's thread.
  static void StartBootManager(bool enter_setup = false) {
    host::Start([enter_setup] {
      if (EFI_ERROR(StartDriver())) return;
      // As the setup key asks, once the driver has started.
      if (enter_setup) gEnterSetupRequested = true;
      board::RunBootManager();
    });
  }

  static bool Running() { return host::State() == host::FirmwareState::Running; }

  // With the keyboard, as a failed allocation may leave the machine without a pointer: steps to the text with
  // the key and presses Enter, when the shown page has the text.
  static void ChooseIfShown(std::u16string_view text, host::Key step) {
    const std::string wanted = UnicodeToAsciiString(text);
    for (int presses = 0; presses < 12 && Shows(text) && !FocusedText().starts_with(wanted); ++presses)
      host::Press(step);
    if (FocusedText().starts_with(wanted)) host::Press(host::kEnter);
    WaitForAnimations();
  }
};

TEST_P(FailedAllocations, PostBootsWithItsStoredVariables) {
  const auto road = [] {
    StartBootManager();
    host::RunToEnd();
  };
  EXPECT_GT(FailEachPoolAllocation(road, GetParam()), 0u);
}

// With the stored favourites and button order of the Start page, which setup reads.
TEST_P(FailedAllocations, SetupGathersFormsetsThatComeAndGo) {
  WriteVariable(u"FPLayoutOrder", kLayoutGuid, kVariableStoredRuntime,
                BytesOfElements(std::vector<uint16_t>{9, 8, 7, 6, 5}));
  StartInMode(StartModeOption::Advanced);
  // One that names no question, and is dropped.
  WriteVariable(u"MyFav", gVemoVariableGuid, kVariableStoredRuntime, ByteVector(sizeof(SETUP_ITEM_REF), 1));
  FormsDriver driver;
  driver.Publish({ifr::Form(1, {ifr::Numeric({1}), ifr::Ref(2)}), ifr::Form(2, {ifr::Checkbox({2, 1})})});
  const auto road = [&] {
    StartBootManager(true);
    if (!host::RunUntil([] { return gSetupScreensBuilt || !Running(); })) return;
    WaitForAnimations();
    driver.Publish({ifr::Form(1, {ifr::Numeric({1}), ifr::Numeric({3, 2}), ifr::Ref(2)}),
                    ifr::Form(2, {ifr::Checkbox({2, 1})})});
    WaitForAnimations();
    driver.Withdraw();
    WaitForAnimations();
    host::Press(SCAN_ESC);
    ChooseIfShown(u"Ok", SCAN_DOWN);
    ChooseIfShown(u"Enter Setup", SCAN_RIGHT);
    host::Press({SCAN_F10, host::kEnter});
    host::RunToEnd();
  };
  EXPECT_GT(FailEachPoolAllocation(road, GetParam()), 0u);
  road();
  EXPECT_EQ(host::State(), host::FirmwareState::Reset);
}

INSTANTIATE_TEST_SUITE_P(, FailedAllocations,
                         testing::Values(Refusal::OnlyThatOne, Refusal::ThatAndEveryLater));

}  // namespace
