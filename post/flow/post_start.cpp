#include "post/flow/post_start.h"

#include "engine/text/post_message_area.h"
#include "platform/protocols/post_key_status.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "post/flow/boot_flow.h"
#include "post/flow/hot_keys.h"
#include "post/post_state.h"
#include "post/security/hdd_security.h"

namespace {

constexpr uint64_t EFI_OS_INDICATIONS_BOOT_TO_FW_UI = 0x1;

EFI_STATUS GetPostKeyStatus(BOOLEAN* setup_requested, uint32_t* boot_flow) {
  if (setup_requested == nullptr || boot_flow == nullptr) return EFI_INVALID_PARAMETER;
  FirePollPostKeysHook();
  *setup_requested = gEnterSetupRequested;
  *boot_flow = gBootFlowValue;
  return IsRequestPending() ? EFI_SUCCESS : EFI_NOT_READY;
}

void StopPostKeyTimer() {
  gPostTimerEvent.Close();
}

POST_KEY_STATUS_PROTOCOL gPostKeyStatus{GetPostKeyStatus, StopPostKeyTimer, FreezeLockAllHdds};

// The platform may have announced capabilities of its own, and may have locked the variable since.
void AnnounceFirmwareUi() {
  constexpr char16_t kName[] = u"OsIndicationsSupported";
  const uint64_t supported = ReadVariableAs<uint64_t>(kName, EFI_GLOBAL_VARIABLE).value_or(0);
  WriteVariable(kName, EFI_GLOBAL_VARIABLE, kVariableRuntime,
                BytesOf(supported | EFI_OS_INDICATIONS_BOOT_TO_FW_UI));
}

}  // namespace

void InitPostHook() {
  gPostMessageArea = {.Bottom = kSmallScreenRows, .Right = kSmallScreenColumns};
  ApplyOsIndications();
}

void InstallPostKeyStatusProtocol() {
  InstallProtocolOnNewHandle(gPostKeyStatus);
}

void ApplyOsIndications() {
  constexpr char16_t kName[] = u"OsIndications";
  AnnounceFirmwareUi();
  uint32_t attributes = 0;
  const auto value = ReadVariable(kName, EFI_GLOBAL_VARIABLE, &attributes);
  if (!value) {
    WriteVariable(kName, EFI_GLOBAL_VARIABLE, kVariableStoredRuntime, BytesOf(uint64_t{0}));
    return;
  }
  uint64_t indications = 0;
  CopyBytes(MutableBytesOf(indications), *value);
  if ((indications & EFI_OS_INDICATIONS_BOOT_TO_FW_UI) == 0) return;
  WriteStoredBootFlow(BOOT_FLOW_FIRMWARE_UI);
  WriteVariable(kName, EFI_GLOBAL_VARIABLE, attributes,
                BytesOf(indications & ~EFI_OS_INDICATIONS_BOOT_TO_FW_UI));
}
