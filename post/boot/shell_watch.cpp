#include "post/boot/shell_watch.h"

#include "engine/text/screen_buffer.h"
#include "platform/support/event.h"
#include "platform/uefi/simple_text_output.h"
#include "post/boot/boot_logo_status.h"

namespace {

constexpr EFI_GUID kShellInterfaceGuid = "47C7B223-C42A-11D2-8E57-00A0C969723B"_guid;
constexpr EFI_GUID kShellProtocolGuid = "6302D008-7F9B-4F30-87AC-60C9FEF5DA4E"_guid;
constexpr size_t kShellTextMode = 3;

Event gShellInterfaceWatch;
Event gShellProtocolWatch;

void OnShellStarted(EFI_EVENT, void*) {
  StopWatchingForShell();
  InvalidateBgrtStatus();
  ClearGraphicsScreen();
  if (EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut) {
    console->ClearScreen(console);
    console->EnableCursor(console, true);
    console->SetMode(console, kShellTextMode);
  }
}

}  // namespace

void WatchForShellStart() {
  CreateProtocolNotifyEvent(gShellInterfaceWatch, kShellInterfaceGuid, OnShellStarted);
  CreateProtocolNotifyEvent(gShellProtocolWatch, kShellProtocolGuid, OnShellStarted);
}

void StopWatchingForShell() {
  gShellInterfaceWatch.Close();
  gShellProtocolWatch.Close();
}
