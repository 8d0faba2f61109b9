#include "post/screen/console_watch.h"

#include <algorithm>

#include "platform/support/protocols.h"
#include "platform/support/services.h"
#include "platform/uefi/simple_text_input.h"
#include "platform/uefi/simple_text_output.h"
#include "post/graphics/display.h"
#include "post/screen/post_screen.h"

namespace {

struct CONSOLE_NOTIFY_RECORD {
  EFI_GUID Protocol;
  Event Notify = {};
};

// The POST screen needs all of these.
CONSOLE_NOTIFY_RECORD gConsoleRecords[] = {
    {EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid},
    {EFI_CONSOLE_CONTROL_PROTOCOL::kGuid},
    {EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid},
    {EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL::kGuid},
};

Event gGraphicsOutputNotify;

bool IsInstalled(const CONSOLE_NOTIFY_RECORD& record) {
  return LocateProtocol<void>(record.Protocol) != nullptr;
}

void OnConsoleProtocolInstalled(EFI_EVENT, void*) {
  if (gPostState >= POST_STATE_ENTERING_SETUP || gST->ConIn == nullptr) return;
  // Key protocols are looked up on this handle, which a combined console may have left empty.
  if (gST->ConsoleInHandle == nullptr) {
    gST->ConsoleInHandle = gST->ConsoleOutHandle;
    UpdateTableChecksum(gST->Hdr);
  }
  if (std::ranges::all_of(gConsoleRecords, IsInstalled) && FindGraphicsOutput() != nullptr)
    EnsurePostScreenIsSetUp();
}

void OnGopInstalled(EFI_EVENT, void*) {
  FindGraphicsOutput();
}

// Notifies at once too, for a protocol that is there already.
EFI_STATUS Watch(Event& event, const EFI_GUID& protocol, EFI_EVENT_NOTIFY notify) {
  const EFI_STATUS status = CreateProtocolNotifyEvent(event, protocol, notify);
  if (!EFI_ERROR(status)) gBS->SignalEvent(event.Get());
  return status;
}

}  // namespace

EFI_STATUS RegisterConsoleProtocolNotifies() {
  const EFI_STATUS status = Watch(gGraphicsOutputNotify, EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid, OnGopInstalled);
  if (EFI_ERROR(status)) return status;
  // Where one of these cannot be watched, the boot flow still sets the screen up.
  for (CONSOLE_NOTIFY_RECORD& record : gConsoleRecords)
    Watch(record.Notify, record.Protocol, OnConsoleProtocolInstalled);
  return EFI_SUCCESS;
}
