#include "gui/toolkit/core/desktop.h"

#include "engine/forms/dynamic_formsets.h"
#include "gui/toolkit/core/animation.h"
#include "gui/toolkit/core/clock.h"
#include "gui/toolkit/core/compositor.h"
#include "gui/toolkit/core/overlays.h"
#include "gui/toolkit/core/timer.h"
#include "platform/support/protocols.h"
#include "platform/support/scope.h"
#include "platform/uefi/simple_text_input_ex.h"

namespace {

// A keyboard buffer holds far fewer.
constexpr size_t kMostWaitingKeys = 256;

}  // namespace

CDesktop& CDesktop::GetInstance() {
  static CDesktop desktop;
  return desktop;
}

namespace {

// The board's mouse reports through no event, so a loop that rests looks at it this often.
constexpr uint64_t kPointerPollMs = 16;

}  // namespace

CDesktop::CDesktop()
    : key_code_input_(OpenKeyCodeInput()),
      text_input_ex_(HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle)),
      last_tick_ms_(NowInMilliseconds()) {}

void CDesktop::OpenInput() {
  key_code_input_ = OpenKeyCodeInput();
  text_input_ex_ = HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle);
  last_key_ = {};
  pointer_listeners_.clear();
  page_refresh_ = nullptr;
  quit_ = false;
  modal_quit_ = nullptr;
}

void CDesktop::RunEventLoop() {
  last_tick_ms_ = NowInMilliseconds();
  while (!quit_) {
    DrawAndPoll();
    RunDeferredPageRefresh();
    ProcessPackageNotifications();
    CUpdateList::Flush();
    if (pointer_device_) pointer_device_->EndPass();
    if (!quit_) Rest(true);
  }
  // Not at the start: a run may be told to quit before its loop has begun.
  quit_ = false;
  page_refresh_ = nullptr;
}

void CDesktop::RunDeferredPageRefresh() {
  if (const auto refresh = std::exchange(page_refresh_, nullptr)) refresh();
}

void CDesktop::RunModalLoop() {
  bool quit = false;
  const ScopedValue innermost(modal_quit_, &quit);
  while (!quit) {
    DrawAndPoll();
    CUpdateList::Flush();
    if (!quit) Rest(false);
  }
  ReturnScreenToDriver();
}

// A quit that a handler asks for in this pass is meant for the loop around it, which this pass belongs to.
void CDesktop::RunModalPass() {
  DrawAndPoll();
  CUpdateList::Flush();
}

void CDesktop::QuitModalLoop() {
  if (modal_quit_ != nullptr) *modal_quit_ = true;
}

void CDesktop::DrawAndPoll() {
  if (lent_screen_ != 0) SetCursorSuspended(false);
  CCompositor::GetInstance().Update();
  CAnimationManager::Step();
  PollKeyboard();
  PollPointer();
  RunTimers();
}

// Only what the next pass can do something about ends the rest early. A platform that cannot wait here (as
// inside a notification) has the loop go on at once.
void CDesktop::Rest(bool main_loop) {
  if (CCompositor::GetInstance().HasUpdate() || CUpdateList::IsPending()) return;
  if (main_loop && (page_refresh_ || ArePackageNotificationsPending())) return;
  const uint64_t now = NowInMilliseconds();
  uint64_t until = last_tick_ms_ + CTimerService::kTickMs;
  if (const auto step = CAnimationManager::NextStepMs()) until = std::min(until, *step);
  if (pointer_device_) until = std::min(until, now + kPointerPollMs);
  if (until <= now) return;
  if (!rest_timer_ &&
      EFI_ERROR(gBS->CreateEvent(EVT_TIMER, TPL_CALLBACK, nullptr, nullptr, rest_timer_.Out())))
    return;
  if (EFI_ERROR(gBS->SetTimer(rest_timer_.Get(), TimerRelative, TimerMilliseconds(until - now)))) return;
  EFI_EVENT events[] = {rest_timer_.Get(), KeyEvent()};
  size_t index = 0;
  gBS->WaitForEvent(events[1] != nullptr ? 2 : 1, events, &index);
  // A timer that fell due beside the key must not cut the next rest short.
  gBS->SetTimer(rest_timer_.Get(), TimerCancel, 0);
  gBS->CheckEvent(rest_timer_.Get());
}

EFI_EVENT CDesktop::KeyEvent() const {
  if (key_code_input_ != nullptr) return key_code_input_->WaitForKey;
  return text_input_ex_ != nullptr ? text_input_ex_->WaitForKeyEx : nullptr;
}

std::optional<KEY_DATA_RECORD> CDesktop::ReadKey() const {
  KEY_DATA_RECORD key{};
  if (key_code_input_ != nullptr) {
    if (EFI_ERROR(key_code_input_->ReadKey(key_code_input_, &key))) return std::nullopt;
  } else {
    EFI_KEY_DATA data{};
    if (text_input_ex_ == nullptr || EFI_ERROR(text_input_ex_->ReadKeyStrokeEx(text_input_ex_, &data)))
      return std::nullopt;
    key = {data.Key.ScanCode, data.Key.UnicodeChar, data.KeyState.KeyShiftState,
           data.KeyState.KeyToggleState};
  }
  return key.IsPartial() ? std::nullopt : std::optional(key);
}

void CDesktop::PollKeyboard() {
  const auto key = ReadKey();
  if (!key) return;
  // The rest of a burst is dropped, so that a held key stops acting when it is let go.
  while (key_code_input_ != nullptr && ReadKey()) {
  }
  DispatchKey(*key);
}

void CDesktop::DiscardPendingInput() {
  for (size_t key = 0; key < kMostWaitingKeys && ReadKey(); ++key) {
  }
  if (!pointer_device_) return;
  pointer_.Position = pointer_device_->Discard();
  MoveCursor(pointer_.Position);
  // What lies under the pointer now is hovered; a press that the driver took is not turned into a drag.
  if (pointer_.Button == MOUSE_BUTTON_NONE) dispatcher_.OnPointerMove(pointer_.Position);
}

void CDesktop::LendScreen() {
  ++lent_screen_;
  ReturnScreenToDriver();
}

void CDesktop::ReclaimScreen() {
  --lent_screen_;
  // Back in setup's code, which draws the pointer; an outer call lends the screen again as its loop ends.
  SetCursorSuspended(false);
}

void CDesktop::ReturnScreenToDriver() {
  if (lent_screen_ == 0) return;
  SetCursorSuspended(true);
  CCompositor::GetInstance().Update();
}

void CDesktop::DispatchKey(const KEY_DATA_RECORD& key) {
  last_key_ = key;
  focus_chain_.OnKey(MapKeyToAction(last_key_));
}

void CDesktop::SetPointerDevice(std::unique_ptr<CPointerDevice> device) {
  pointer_device_ = std::move(device);
  pointer_ = {};
}

void CDesktop::PollPointer() {
  const auto state = pointer_device_ ? pointer_device_->Poll() : std::nullopt;
  if (!state) return;
  if (state->Button == MOUSE_WHEEL_UP || state->Button == MOUSE_WHEEL_DOWN) {
    KEY_DATA_RECORD key = last_key_;
    key.ScanCode = state->Button == MOUSE_WHEEL_UP ? SCAN_UP : SCAN_DOWN;
    key.UnicodeChar = CHAR_NULL;
    return DispatchKey(key);
  }

  // Recorded first: a handler may open a dialog, whose loop polls the pointer too.
  const MOUSE_BUTTON_STATE before = std::exchange(pointer_, *state).Button;
  const auto [position, button] = *state;
  MoveCursor(position);
  if (before != button && before == MOUSE_BUTTON_LEFT) dispatcher_.OnLeftButtonUp(position);
  if (before != button && before == MOUSE_BUTTON_RIGHT) dispatcher_.OnRightButtonUp();
  if (button == MOUSE_BUTTON_MIDDLE) {
    dispatcher_.OnMiddleButtonDown(position);
  } else if (button == MOUSE_BUTTON_LEFT && before != button) {
    dispatcher_.OnLeftButtonDown(position);
  } else if (button == MOUSE_BUTTON_RIGHT && before != button) {
    dispatcher_.OnRightButtonDown(position);
  } else {
    MovePointer();
  }
}

void CDesktop::MovePointer() {
  dispatcher_.OnPointerMove(pointer_.Position);
  // A listener whose release went astray must not go on dragging.
  if (!IsLeftButtonHeld()) pointer_listeners_.clear();
  for (size_t i = 0; i < pointer_listeners_.size(); ++i)
    pointer_listeners_[i]->OnPointerMove(pointer_.Position);
}

void CDesktop::AddPointerListener(CPointerListener& listener) {
  RemovePointerListener(listener);
  pointer_listeners_.push_back(&listener);
}

void CDesktop::RemovePointerListener(CPointerListener& listener) {
  std::erase(pointer_listeners_, &listener);
}

void CDesktop::CancelPointerCapture() {
  dispatcher_.CancelPress();
  pointer_listeners_.clear();
}

// A late pass makes up for the ticks that it missed. Each is counted before its callbacks run, because they
// may open a dialog whose loop comes here again. A clock that has gone back counts from where it is now, or
// no timer would fire until it had caught up.
void CDesktop::RunTimers() {
  const uint64_t now = NowInMilliseconds();
  last_tick_ms_ = std::min(last_tick_ms_, now);
  while (last_tick_ms_ + CTimerService::kTickMs <= now) {
    last_tick_ms_ += CTimerService::kTickMs;
    CTimerService::OnTimer();
  }
}
