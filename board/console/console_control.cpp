#include "board/console/console_control.h"

#include "platform/support/protocols.h"
#include "platform/uefi/console_control.h"
#include "platform/uefi/graphics_output.h"
#include "platform/uefi/simple_text_input.h"

namespace board {
namespace {

EFI_CONSOLE_CONTROL_SCREEN_MODE gMode = EfiConsoleControlScreenText;

bool HasGraphics() {
  return LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>() != nullptr;
}

EFI_STATUS GetMode(EFI_CONSOLE_CONTROL_PROTOCOL*, EFI_CONSOLE_CONTROL_SCREEN_MODE* mode,
                   BOOLEAN* has_graphics, BOOLEAN* locked) {
  if (mode == nullptr) return EFI_INVALID_PARAMETER;
  *mode = gMode;
  if (has_graphics != nullptr) *has_graphics = HasGraphics();
  if (locked != nullptr) *locked = false;
  return EFI_SUCCESS;
}

EFI_STATUS SetMode(EFI_CONSOLE_CONTROL_PROTOCOL*, EFI_CONSOLE_CONTROL_SCREEN_MODE mode) {
  if (mode == EfiConsoleControlScreenGraphics && !HasGraphics()) return EFI_UNSUPPORTED;
  gMode = mode;
  return EFI_SUCCESS;
}

// Drops what was typed ahead and no more: a box that reports a failed update must still take its key.
EFI_STATUS LockStdIn(EFI_CONSOLE_CONTROL_PROTOCOL*, const char16_t*) {
  return gST->ConIn->Reset(gST->ConIn, false);
}

EFI_CONSOLE_CONTROL_PROTOCOL gConsoleControl{GetMode, SetMode, LockStdIn};

}  // namespace

void InstallConsoleControl() {
  InstallProtocolOnNewHandle(gConsoleControl);
}

}  // namespace board
