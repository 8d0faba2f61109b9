#include "board/console/keycode_input.h"

#include <utility>

#include "platform/protocols/keycode_input.h"
#include "platform/support/protocols.h"
#include "platform/uefi/simple_text_input_ex.h"

namespace board {
namespace {

EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* gKeyboard;
std::optional<EFI_INPUT_KEY> gInjectedKey;

EFI_STATUS Reset(KEYCODE_INPUT_PROTOCOL*, BOOLEAN extended_verification) {
  gInjectedKey.reset();
  return gKeyboard->Reset(gKeyboard, extended_verification);
}

EFI_STATUS ReadKey(KEYCODE_INPUT_PROTOCOL*, KEY_DATA_RECORD* key) {
  if (const auto injected = std::exchange(gInjectedKey, std::nullopt)) {
    *key = {injected->ScanCode, injected->UnicodeChar, EFI_SHIFT_STATE_VALID};
    return EFI_SUCCESS;
  }
  EFI_KEY_DATA data{};
  const EFI_STATUS status = gKeyboard->ReadKeyStrokeEx(gKeyboard, &data);
  if (EFI_ERROR(status)) return status;
  *key = {data.Key.ScanCode, data.Key.UnicodeChar, data.KeyState.KeyShiftState, data.KeyState.KeyToggleState};
  return status;
}

KEYCODE_INPUT_PROTOCOL gKeycodeInput{Reset, ReadKey, nullptr};

}  // namespace

void InjectKey(EFI_INPUT_KEY key) {
  gInjectedKey = key;
}

void InstallKeycodeInput() {
  gKeyboard = HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle);
  if (gKeyboard == nullptr) return;
  gKeycodeInput.WaitForKey = gKeyboard->WaitForKeyEx;
  InstallProtocol(gST->ConsoleInHandle, gKeycodeInput);
}

}  // namespace board
