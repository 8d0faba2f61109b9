#include "post/flow/boot_flow.h"

#include "engine/clean_up.h"
#include "engine/forms/table_build.h"
#include "engine/front_end.h"
#include "engine/hooks.h"
#include "engine/text/title_strings.h"
#include "engine/variables/variable_cache.h"
#include "platform/support/event.h"
#include "platform/support/protocols.h"
#include "platform/support/scope.h"
#include "platform/support/services.h"
#include "platform/support/variables.h"
#include "platform/uefi/simple_text_input.h"
#include "post/boot/boot_options.h"
#include "post/boot/language_list.h"
#include "post/flow/boot_attempts.h"
#include "post/flow/boot_flow_table.h"
#include "post/flow/boot_wait.h"
#include "post/flow/hot_keys.h"
#include "post/flow/post_check.h"
#include "post/post_state.h"
#include "post/security/passwords.h"

BOOT_FLOW gBootFlowValue = BOOT_FLOW_NORMAL;
bool gEnterSetupRequested = false;
bool gForcedSetup = false;
size_t gPostNestingCount = 0;
uint32_t gSetupStartPageIndex = 0;
std::optional<uint16_t> gHotKeyBootOption;

void StartBootFlowAnew() {
  gBootFlowValue = BOOT_FLOW_NORMAL;
  gEnterSetupRequested = gForcedSetup = false;
  gPostNestingCount = 0;
  gSetupStartPageIndex = 0;
  gSetupStartPage = {};
  gHotKeyBootOption.reset();
}

namespace {

void PrepareFlow() {
  if (ReadVariableAs<uint8_t>(kEnterQkUpdateName, kEnterQkUpdateGuid) == 1) gBootFlowValue = BOOT_FLOW_UPDATE;
  CallHook(HOOK_BOOT_FLOW_START);
  EnsurePostScreenIsSetUp();
  if (!gVariableCache.Exists()) LoadVariableCache();
  gPostTimerEvent.Close();
  if (!gEnterSetupRequested && ReadStoredBootFlow() == BOOT_FLOW_SHORT_PATH) CatchKeyOnShortPath();

  // The platform may call at any level; from here on timers and the keyboard must be served.
  gBS->RaiseTPL(TPL_HIGH_LEVEL);
  gBS->RestoreTPL(TPL_APPLICATION);

  LoadBootOptions();
  LoadLanguageList();
  UpdateTitleStrings();
  gPostState = POST_STATE_WAITING_FOR_KEYS;
}

// Settles a request made so far against the flow that another driver stored, which wins. False when the
// request cannot be met on the short path, so that the platform must start over with a full boot.
bool ReconcileEarlyRequest() {
  if (!IsRequestPending()) return true;
  const BOOT_FLOW stored = ReadStoredBootFlow();
  if (stored == BOOT_FLOW_SHORT_PATH && (gBootFlowValue != BOOT_FLOW_SHORT_PATH || gEnterSetupRequested))
    return false;
  if (stored == BOOT_FLOW_NORMAL) {
    WriteStoredBootFlow(gBootFlowValue);
  } else {
    gBootFlowValue = BOOT_FLOW_NORMAL;
  }
  return true;
}

// Everything between the preparations and the decision on setup. False hands the boot back to the platform.
bool DispatchAndWait() {
  BootTimeout timeout = ReadBootTimeout();
  FirePollPostKeysHook();
  if (!ReconcileEarlyRequest()) return false;
  RunPlatformPostCheck();

  const EFI_STATUS verdict = DispatchBootFlow();
  if (verdict == EFI_UNSUPPORTED) {
    gForcedSetup = true;
    timeout = kWaitForever;
  } else if (verdict == EFI_NOT_STARTED) {
    timeout = kNoWait;
  }

  const bool short_path = gBootFlowValue == BOOT_FLOW_SHORT_PATH;
  // The short path has no console on which the boot password could have been asked for.
  if (short_path && gSystemAccessLevel == ACCESS_LEVEL_UNDECIDED && GetInstalledPasswords().User)
    return false;
  if (!short_path) gBootFlowValue = BOOT_FLOW_NORMAL;

  WaitForRequest(timeout);
  if (!gForcedSetup && !short_path && gBootFlowValue != BOOT_FLOW_NORMAL) {
    WriteStoredBootFlow(gBootFlowValue);
    DispatchBootFlow();
  }
  return true;
}

EFI_STATUS RunSetupIfRequested(EFI_STATUS status_without_setup) {
  if (gSystemAccessLevel == ACCESS_LEVEL_USER) gEnterSetupRequested = false;
  if (!gEnterSetupRequested) return status_without_setup;

  // A nested call may come from a program that setup has launched.
  const ScopedValue messages(gPostMessagesEnabled, false);
  const ScopedValue active(gGraphicalSetupActive, true);
  if (gPostState != POST_STATE_ENTERING_BOOT_MENU) gPostState = POST_STATE_ENTERING_SETUP;
  // What is left of the taps that asked for setup; a reset with keys waiting would take seconds.
  DropTypedKeys();
  if (gST->ConIn != nullptr) gST->ConIn->Reset(gST->ConIn, false);
  const EFI_STATUS status = RunGraphicalSetup();
  SignalProtocolEvent(SETUP_LEFT_GUID);
  gEnterSetupRequested = false;
  return status;
}

// On the first boot nothing has stored the engine's own variable yet.
void CompleteEngineSetupData() {
  if (ReadVariableValue(kVariableEngineData).size() >= kEngineDataSize) return;
  ReloadSetupData();
  CleanUpSetupEngine();
}

// Returns only when the short path ends.
EFI_STATUS AlternateSetupAndBoot() {
  for (EFI_STATUS status = EFI_UNSUPPORTED;;) {
    status = RunSetupIfRequested(status);
    if (gForcedSetup && gSystemAccessLevel != ACCESS_LEVEL_USER) {
      gEnterSetupRequested = true;
      continue;
    }

    CompleteEngineSetupData();
    gPostState = POST_STATE_BOOTING;
    CallHook(HOOK_PROCEED_TO_BOOT);
    // BootNext needs the devices of a full boot, and is left for that.
    if (gBootFlowValue == BOOT_FLOW_SHORT_PATH && ReadBootNext()) return status;
    if (const auto short_path_status = AttemptBoot()) return *short_path_status;
  }
}

}  // namespace

EFI_STATUS RunPostAndBoot() {
  if (gPostNestingCount++ != 0) {
    gEnterSetupRequested = true;
    const EFI_STATUS status = RunSetupIfRequested(EFI_UNSUPPORTED);
    --gPostNestingCount;
    return status;
  }

  PrepareFlow();
  const EFI_STATUS status = DispatchAndWait() ? AlternateSetupAndBoot() : EFI_UNSUPPORTED;
  ResetBootFlow();
  return status;
}

void ResetBootFlow() {
  gBootFlowValue = BOOT_FLOW_NORMAL;
  --gPostNestingCount;
  WriteStoredBootFlow(BOOT_FLOW_NORMAL);
}

BOOT_FLOW ReadStoredBootFlow() {
  return ReadVariableAs<BOOT_FLOW>(kBootFlowName, kBootFlowGuid).value_or(BOOT_FLOW_NORMAL);
}

void WriteStoredBootFlow(BOOT_FLOW flow) {
  WriteVariable(kBootFlowName, kBootFlowGuid, kVariableBootTime, BytesOf(flow));
}
