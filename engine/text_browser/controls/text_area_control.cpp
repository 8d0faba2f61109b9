#include "engine/text_browser/controls/text_area_control.h"

#include <algorithm>

TEXT_AREA_CONTROL::TEXT_AREA_CONTROL(const CONTROL_INFO& info, const COLOR_SCHEME& colors)
    : CONTROL(info, colors) {
  foreground_ = EFI_BLACK;
  background_ = colors.PageBackground;
}

void TEXT_AREA_CONTROL::SetText(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  if (handle == info_.HiiHandle && id == info_.PromptId) return;
  info_.HiiHandle = handle;
  info_.PromptId = id;
  first_line_ = 0;
}

EFI_STATUS TEXT_AREA_CONTROL::HandleAction(INPUT_ACTION& action) {
  if (action.IsTimer()) return RefreshIsDue() ? EFI_SUCCESS : EFI_UNSUPPORTED;
  const ENGINE_ACTION code = action.Code();
  if (scrollable_ && (code == ACTION_HELP_SCROLL_UP || code == ACTION_HELP_SCROLL_DOWN)) {
    first_line_ = code == ACTION_HELP_SCROLL_UP ? Remaining(first_line_, 1) : first_line_ + 1;
    // The key is not consumed, so no redraw of the page will follow.
    Draw();
    FlushScreen();
  }
  return EFI_UNSUPPORTED;
}

void TEXT_AREA_CONTROL::Paint() {
  const std::vector<std::u16string> lines = WrapText(Prompt(), width_);
  first_line_ = std::min(first_line_, Remaining(lines.size(), height_));
  // A scrollable area also owns the column to its right.
  const std::u16string blanks(width_ + (scrollable_ ? 1 : 0), u' ');
  const uint8_t attribute = Colors(foreground_, background_);
  for (size_t row = 0; row < height_; ++row) {
    DrawText(left_, top_ + row, blanks, attribute);
    if (first_line_ + row >= lines.size()) continue;
    DrawTextAligned(left_, left_ + width_, top_ + row, alignment_, lines[first_line_ + row], attribute);
  }
}
