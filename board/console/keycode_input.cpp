#include "board/console/keycode_input.h"

#include "platform/protocols/keycode_input.h"
#include "platform/support/protocols.h"
#include "platform/uefi/simple_text_input_ex.h"

namespace board {
namespace {

EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* gKeyboard;

EFI_STATUS Reset(KEYCODE_INPUT_PROTOCOL*, BOOLEAN extended_verification) {
  return gKeyboard->Reset(gKeyboard, extended_verification);
}

EFI_STATUS ReadKey(KEYCODE_INPUT_PROTOCOL*, KEY_DATA_RECORD* key) {
  EFI_KEY_DATA data{};
  const EFI_STATUS status = gKeyboard->ReadKeyStrokeEx(gKeyboard, &data);
  if (EFI_ERROR(status)) return status;
  *key = {data.Key.ScanCode, data.Key.UnicodeChar, data.KeyState.KeyShiftState, data.KeyState.KeyToggleState};
  return status;
}

KEYCODE_INPUT_PROTOCOL gKeycodeInput{Reset, ReadKey, nullptr};

}  // namespace

void InstallKeycodeInput() {
  gKeyboard = HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle);
  if (gKeyboard == nullptr) return;
  gKeycodeInput.WaitForKey = gKeyboard->WaitForKeyEx;
  InstallProtocol(gST->ConsoleInHandle, gKeycodeInput);
}

}  // namespace board
