#include "post/flow/post_check.h"

#include "engine/text/screen_buffer.h"
#include "generated/board_variables.h"
#include "platform/protocols/platform_post_check.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "post/boot/boot_logo_status.h"
#include "post/flow/boot_flow.h"

namespace {

struct CMOS_FAIL_FLAG {
  static constexpr char16_t kName[] = u"CMOSfailflag";
  static constexpr EFI_GUID kGuid = "C89DC9C7-5105-472C-A743-B1621E142B41"_guid;

  uint8_t Reserved;
  uint8_t Failed;
};

// The short path runs the checks only if a keyboard could answer them. Returns whether they insist on the
// prompt.
bool RunChecksOnShortPath(PLATFORM_POST_CHECK_PROTOCOL& check) {
  constexpr uint8_t kErrorNeedingPrompt = 11;
  const SETUP_VARIABLE setup = ReadRecordVariable<SETUP_VARIABLE>().value_or(SETUP_VARIABLE{});
  if (setup.FastBoot != SwitchOption::Disabled && setup.FastBootUsb != FastBootUsbOption::Disabled)
    check.RunChecks();
  check.Warning = 0;
  return setup.WaitOnPostError == SwitchOption::Enabled && setup.PostErrorCode == kErrorNeedingPrompt;
}

void ShowPrompt(const PLATFORM_POST_CHECK_PROTOCOL& check) {
  ClearGraphicsScreen();
  InvalidateBgrtStatus();
  uint8_t enter_setup = 0;
  if (check.Prompt(&enter_setup) != kPostCheckEnterSetup && enter_setup != 1) return;
  gEnterSetupRequested = true;
  gBootFlowValue = BOOT_FLOW_NORMAL;
  WriteStoredBootFlow(BOOT_FLOW_NORMAL);
}

void RunChecks(PLATFORM_POST_CHECK_PROTOCOL& check) {
  bool prompt_wanted = false;
  if (ReadStoredBootFlow() == BOOT_FLOW_SHORT_PATH) {
    prompt_wanted = RunChecksOnShortPath(check);
  } else {
    check.RunChecks();
  }
  const auto* gate = LocateProtocol<PLATFORM_POST_CHECK_GATE_PROTOCOL>();
  if (gate == nullptr || gate->AllowPrompt(&check) != EFI_SUCCESS) return;
  if (prompt_wanted || check.Warning == 1 || check.Error == 1) ShowPrompt(check);
}

void AcknowledgeCmosFailure() {
  auto flag = ReadRecordVariable<CMOS_FAIL_FLAG>();
  if (!flag || flag->Failed != 1) return;
  flag->Failed = 0;
  UpdateRecordVariable(*flag);
}

}  // namespace

void RunPlatformPostCheck() {
  SignalProtocolEvent(POST_CHECK_STARTING_GUID);
  if (auto* check = LocateProtocol<PLATFORM_POST_CHECK_PROTOCOL>()) RunChecks(*check);
  AcknowledgeCmosFailure();
}
