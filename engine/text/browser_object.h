// The base classes of everything on the text screen that draws itself or answers input.
#pragma once

#include "engine/text/input_action.h"

// What Draw returns for an object drawn greyed. A hidden one returns EFI_UNSUPPORTED.
inline constexpr EFI_STATUS kDrawnGrayed = 3;

class BROWSER_OBJECT {
 public:
  BROWSER_OBJECT() = default;
  BROWSER_OBJECT(const BROWSER_OBJECT&) = delete;
  BROWSER_OBJECT& operator=(const BROWSER_OBJECT&) = delete;
  virtual ~BROWSER_OBJECT() = default;

  // Draws into the shadow screen and marks its rows dirty.
  virtual EFI_STATUS Draw() { return EFI_SUCCESS; }

  // On failure, the caller offers the action elsewhere.
  virtual EFI_STATUS HandleAction(INPUT_ACTION&) { return EFI_UNSUPPORTED; }
};

// An object with a rectangle of cells and colours of its own: a control or a popup.
class SCREEN_OBJECT : public BROWSER_OBJECT {
 public:
  size_t Left() const { return left_; }
  size_t Top() const { return top_; }
  size_t Width() const { return width_; }
  size_t Height() const { return height_; }

  bool Contains(const MOUSE_REPORT& mouse) const {
    return mouse.Column >= left_ && mouse.Column < left_ + width_ && mouse.Row >= top_ &&
           mouse.Row < top_ + height_;
  }

  void SetPosition(size_t left, size_t top) {
    left_ = left;
    top_ = top;
  }

  void SetDimensions(size_t width, size_t height) {
    width_ = width;
    height_ = height;
  }

  // 0 leaves a colour as it is.
  void SetAttributes(uint8_t foreground, uint8_t background) {
    if (foreground != 0) foreground_ = foreground;
    if (background != 0) background_ = background;
  }

  uint8_t Attribute() const { return foreground_ | background_; }

 protected:
  size_t left_ = 0;
  size_t top_ = 0;
  size_t width_ = 0;
  size_t height_ = 0;
  uint8_t foreground_ = 0;
  uint8_t background_ = 0;
};
