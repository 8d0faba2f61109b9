// The window that shows the on-screen keyboard's picture. The user moves it by its frame.
#pragma once

#include "gui/toolkit/widgets/control.h"
#include "platform/protocols/on_screen_keyboard.h"

class CHostWindow : public CControl {
 public:
  // The window must be removed before its client goes away.
  CHostWindow(CView& parent, ON_SCREEN_KEYBOARD_PROTOCOL& client);

  // Takes the client's position and size, and shows rows of 32-bit pixels of that size, made opaque. Without
  // pixels, the client is asked to draw its frame.
  void UpdateFromClient(std::span<const uint32_t> pixels = {});
  // Null before the first update.
  const gfx::Bitmap* GetPicture() const { return picture_.GetImage(); }

  // From a press on the frame until its release has been handled.
  bool IsPressed() const { return pressed_; }

  CView& GetContentView() override { return picture_; }

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerHover(const PointerEvent&) override {}
  void OnPointerLeave(const PointerEvent&) override {}

 private:
  void KeepOnScreen();

  ON_SCREEN_KEYBOARD_PROTOCOL& client_;
  CView& picture_;
  int32_t title_height_ = 15;
  bool pressed_ = false;
};
