// The list of a page's controls, one under the other. It keeps one of them focused, and scrolls.
#pragma once

#include "engine/text_browser/frame.h"

class MainFrame : public BROWSER_FRAME {
 public:
  // The root page shows the ways out of setup in place of its own controls.
  MainFrame(const FRAME_LAYOUT& layout, const PAGE_INFO& page);

  // Null when no control has the focus.
  CONTROL* FocusedControl() const { return focused_ ? controls_[*focused_].get() : nullptr; }

  void FocusQuestion(EFI_QUESTION_ID question_id);

  // Back to the top of the list.
  void Rewind();

  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(INPUT_ACTION& action) override;

 private:
  void AddFrameControl(const CONTROL_INFO& info, const COLOR_SCHEME& colors);

  // The frame's last row stays free.
  size_t Rows() const { return layout_.Height - 1u; }
  // The rows of the controls before that one, as last laid out.
  size_t RowsBefore(size_t index) const;

  // Measures the controls. A hidden one gets no rows, and none gets more than the frame has.
  void LayoutFrame();

  // Each fixes one end of the visible range and finds the other.
  void ShowFrom(size_t first);
  void ShowUpTo(size_t last);

  bool FocusFrameControl(size_t index);
  // The first visible control that takes the focus, from the top or from the bottom.
  void FocusVisibleControl(bool from_top);
  void DropFocus();
  void KeepFocusInView();

  EFI_STATUS HandleTick(INPUT_ACTION& action);
  void MoveFrameSelection(bool up);
  void ScrollFramePageUp();
  void ScrollFramePageDown();

  void DrawScrollBar() const;

  const PAGE_INFO& page_;
  std::vector<std::unique_ptr<CONTROL>> controls_;
  std::optional<size_t> focused_;
  size_t first_visible_ = 0;
  size_t last_visible_ = 0;
};
