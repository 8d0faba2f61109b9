#include "gui/toolkit/core/pointer_device.h"

#include <utility>

namespace {

// More than a mouse keeps waiting: the reference board's keeps 64 states.
constexpr size_t kMostWaitingStates = 256;

}  // namespace

CPointerDevice::CPointerDevice(MOUSE_DEVICE_PROTOCOL& mouse, std::function<bool(gfx::Point)> is_foreign)
    : mouse_(mouse), is_foreign_(std::move(is_foreign)), last_{ReadPosition(), ReadButton()} {}

gfx::Point CPointerDevice::ReadPosition() {
  uint32_t x = 0;
  uint32_t y = 0;
  uint32_t z = 0;
  mouse_.Update(&mouse_);
  mouse_.GetPosition(&mouse_, &x, &y, &z);
  return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

MOUSE_BUTTON_STATE CPointerDevice::ReadButton() {
  MOUSE_BUTTON_STATE button = MOUSE_BUTTON_NONE;
  mouse_.GetButtonState(&mouse_, &button);
  return button;
}

std::optional<POINTER_STATE> CPointerDevice::Poll() {
  POINTER_STATE state{ReadPosition()};
  if (!is_foreign_ || !is_foreign_(state.Position)) state.Button = ReadButton();
  if (std::exchange(last_, state) == state) return std::nullopt;
  return state;
}

gfx::Point CPointerDevice::Discard() {
  POINTER_STATE state = last_;
  for (size_t step = 0; step < kMostWaitingStates; ++step) {
    const POINTER_STATE next{ReadPosition(), ReadButton()};
    if (std::exchange(state, next) == next) break;
  }
  last_ = state;
  return state.Position;
}
