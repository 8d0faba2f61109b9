// The board's mouse, as the desktop polls it.
#pragma once

#include <functional>
#include <optional>

#include "platform/gfx/geometry.h"
#include "platform/protocols/mouse_device.h"

struct POINTER_STATE {
  gfx::Point Position;
  MOUSE_BUTTON_STATE Button = MOUSE_BUTTON_NONE;

  bool operator==(const POINTER_STATE&) const = default;
};

class CPointerDevice {
 public:
  // Where `is_foreign` is true the buttons belong to someone else: the on-screen keyboard.
  explicit CPointerDevice(MOUSE_DEVICE_PROTOCOL& mouse, std::function<bool(gfx::Point)> is_foreign = {});

  // Nothing when nothing has changed.
  std::optional<POINTER_STATE> Poll();
  // Moves and clicks that are waiting are dropped; the pointer stays where they took it, which is returned.
  gfx::Point Discard();
  void EndPass() { mouse_.EndOfPass(this); }

 private:
  gfx::Point ReadPosition();
  MOUSE_BUTTON_STATE ReadButton();

  MOUSE_DEVICE_PROTOCOL& mouse_;
  std::function<bool(gfx::Point)> is_foreign_;
  POINTER_STATE last_;
};
