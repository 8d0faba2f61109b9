#include "engine/text/input_action.h"

#include "platform/support/protocols.h"
#include "platform/uefi/simple_text_input.h"

namespace {

constexpr uint64_t kTickMilliseconds = 100;
constexpr uint64_t kKeyWaitMilliseconds = 50;
constexpr size_t kMicrosecondsPerMillisecond = 1000;

// Values of EFI_KEY.
constexpr uint32_t kCapsLockKey = 31;
constexpr uint32_t kNumLockKey = 85;
constexpr uint32_t kScrollLockKey = 103;

// The console's keyboard: through the key-code protocol where the platform has it.
class Keyboard {
 public:
  EFI_EVENT KeyEvent() const {
    if (keycodes_ != nullptr) return keycodes_->WaitForKey;
    return gST->ConIn != nullptr ? gST->ConIn->WaitForKey : nullptr;
  }

  std::optional<KEY_DATA_RECORD> Read() const {
    KEY_DATA_RECORD record{};
    if (keycodes_ != nullptr) {
      if (EFI_ERROR(keycodes_->ReadKey(keycodes_, &record))) return std::nullopt;
      return record;
    }
    EFI_INPUT_KEY key{};
    if (gST->ConIn == nullptr || EFI_ERROR(gST->ConIn->ReadKeyStroke(gST->ConIn, &key))) return std::nullopt;
    record.ScanCode = key.ScanCode;
    record.UnicodeChar = key.UnicodeChar;
    return record;
  }

 private:
  KEYCODE_INPUT_PROTOCOL* keycodes_ = OpenKeyCodeInput();
};

std::optional<KEY_DATA_RECORD> AwaitKey(const Keyboard& keyboard) {
  Event timeout;
  if (CurrentTpl() == TPL_APPLICATION &&
      !EFI_ERROR(CreateTimerEvent(timeout, nullptr, nullptr, TimerRelative,
                                  TimerMilliseconds(kKeyWaitMilliseconds)))) {
    EFI_EVENT events[] = {keyboard.KeyEvent(), timeout.Get()};
    size_t signalled = 0;
    if (!EFI_ERROR(gBS->WaitForEvent(std::size(events), events, &signalled))) return keyboard.Read();
  }
  // Inside a notification waiting is refused.
  for (size_t waited = 0; waited < kKeyWaitMilliseconds; ++waited) {
    if (const auto key = keyboard.Read()) return key;
    gBS->Stall(kMicrosecondsPerMillisecond);
  }
  return std::nullopt;
}

}  // namespace

std::optional<KEY_DATA_RECORD> ReadKeyWithTimeout() {
  const Keyboard keyboard;
  const auto key = AwaitKey(keyboard);
  if (!key || key->IsPartial()) return std::nullopt;
  while (keyboard.Read()) {
  }
  return key;
}

std::optional<KEY_DATA_RECORD> ReadWaitingKey() {
  const auto key = Keyboard().Read();
  return key && !key->IsPartial() ? key : std::nullopt;
}

bool IsSilentKey(const KEY_DATA_RECORD& key) {
  return (key.ScanCode == SCAN_NULL && key.UnicodeChar == CHAR_NULL) || key.EfiKey == kCapsLockKey ||
         key.EfiKey == kNumLockKey || key.EfiKey == kScrollLockKey;
}

ENGINE_ACTION INPUT_ACTION::Code() const {
  if (IsKey()) return MapKeyToAction(Key);
  return IsMouse() ? MapMouseToAction(Mouse) : ACTION_NONE;
}

InputSource::InputSource() {
  // Without the timer there are no ticks, but keys still come.
  CreateTimerEvent(timer_, CountTimerTick, this, TimerPeriodic, TimerMilliseconds(kTickMilliseconds));
}

bool InputSource::GetInputAction(INPUT_ACTION& action) {
  if (action.Kind != ACTION_KIND::None) return true;
  if (ticks_ != 0) {
    action.Kind = ACTION_KIND::Timer;
    action.Ticks = ticks_;
    ticks_ = 0;
    return true;
  }
  const auto key = ReadKeyWithTimeout();
  if (!key) return false;
  action.Kind = ACTION_KIND::Key;
  action.Key = *key;
  return true;
}

INPUT_ACTION InputSource::WaitForAction() {
  INPUT_ACTION action;
  while (!GetInputAction(action)) {
  }
  return action;
}

void InputSource::CountTimerTick(EFI_EVENT, void* source) {
  auto& self = *static_cast<InputSource*>(source);
  self.ticks_ = self.ticks_ + 1;
}
