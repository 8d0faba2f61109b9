// A framed window in the middle of the text screen: the base of the message box, the text entry and the list.
#pragma once

#include <string>

#include "engine/text/browser_object.h"
#include "engine/text/screen_buffer.h"

class POPUP_WINDOW : public SCREEN_OBJECT {
 public:
  // The frame's two rows or two columns.
  static constexpr size_t kFrameCells = 2;
  // The frame and a blank on either side of the contents.
  static constexpr size_t kPaddedFrameCells = 4;
  // What a popup that would be too large leaves free of the screen's width or height.
  static constexpr size_t kScreenMargin = 10;

  enum class TitleStyle {
    OnBorder,
    // From the left, running on into the rows below the border.
    Wrapped,
    // In a box of its own above the body, with the legend in another below.
    Boxed,
  };

  // In the popup colours of the scheme.
  explicit POPUP_WINDOW(std::u16string title, TitleStyle style = TitleStyle::OnBorder);
  ~POPUP_WINDOW() override;

  // Sizes the window, as far as the screen allows, and centres it.
  void Place(size_t width, size_t height);

  // What the screen shows now comes back when the popup is destroyed.
  void KeepScreenUnderneath() { saved_screen_ = SaveScreen(); }

  EFI_STATUS Draw() override;

 protected:
  static constexpr uint8_t kHighlight = EFI_WHITE | EFI_BACKGROUND_BLACK;

  // Centred with a blank on either side, and shortened when the frame is too narrow.
  void DrawCaption(size_t row, std::u16string_view text) const;

  size_t WrappedTitleWidth() const;

  std::u16string title_;
  std::u16string legend_;

 private:
  void DrawBoxed() const;

  TitleStyle style_;
  std::unique_ptr<SCREEN_BUFFER> saved_screen_;
};
