#include "post/hooks/platform_notify.h"

#include "engine/variables/save_journal.h"
#include "platform/protocols/boot_notify.h"
#include "platform/protocols/reset_request.h"
#include "platform/support/event.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "platform/uefi/simple_text_input.h"

namespace {

Event gConsoleInputWatch;

void OnConsoleInputInstalled(EFI_EVENT, void*) {
  if (gST->ConIn == nullptr) return;
  gConsoleInputWatch.Close();
  SignalEventGroup(CONSOLE_INPUT_READY_GROUP);
}

void WatchForConsoleInput() {
  CreateProtocolNotifyEvent(gConsoleInputWatch, EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid,
                            OnConsoleInputInstalled);
}

}  // namespace

void RunPostCheckProtocolHook(EFI_EVENT, void*) {
  if (auto* notify = LocateProtocol<POST_POLL_NOTIFY_PROTOCOL>()) notify->Poll(notify, false);
}

void RunBeforeBootProtocolHook() {
  if (const auto* notify = LocateProtocol<BOOT_EVENT_NOTIFY_PROTOCOL>()) notify->BeforeBoot();
}

void RunAfterBootProtocolHook() {
  if (const auto* notify = LocateProtocol<BOOT_EVENT_NOTIFY_PROTOCOL>()) notify->AfterBoot();
}

void PerformRequestedResetHook() {
  auto* request = LocateProtocol<RESET_REQUEST_PROTOCOL>();
  if (request == nullptr || std::exchange(request->Requested, 0) == 0) return;
  gRT->ResetSystem(EFI_RESET_TYPE{request->ResetType}, EFI_SUCCESS, 0, nullptr);
}

void SignalConsoleReadyWhenInputReady() {
  if (gST->ConIn != nullptr) {
    SignalEventGroup(CONSOLE_INPUT_READY_GROUP);
  } else {
    WatchForConsoleInput();
  }
}

void IncrementUpdateCounter() {
  constexpr char16_t kName[] = u"SetUpdateCountVar";
  constexpr EFI_GUID kGuid = "81C76078-BFDE-4368-9790-570914C01A65"_guid;
  const uint32_t count = ReadVariableAs<uint32_t>(kName, kGuid).value_or(0) + 1;
  // A count of the saves is written once the save's own writes are.
  if (!SaveTransaction::WriteLast({kName, kGuid, kVariableStoredRuntime, ToVector(BytesOf(count))}))
    WriteVariable(kName, kGuid, kVariableStoredRuntime, BytesOf(count));
}
