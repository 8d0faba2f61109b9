#include "engine/text/popups/text_entry_popup.h"

#include <algorithm>

#include "engine/text/drawing.h"
#include "engine/text/escape_sequences.h"

TEXT_ENTRY_POPUP::TEXT_ENTRY_POPUP(std::u16string_view title, std::u16string_view text, size_t max_length,
                                   bool masked)
    : POPUP_WINDOW(StripAnsiColorSequences(title), TitleStyle::Wrapped), field_(text, max_length, masked) {
  width_ =
      std::min(std::max(TextCells(title_), max_length) + kPaddedFrameCells, gScreenColumns - kScreenMargin);
  const size_t title_rows = CountWrappedLines(title_, WrappedTitleWidth());
  Place(width_, title_rows + max_length / (width_ - kFrameCells) + kFrameCells);
  entry_rows_ = std::max<size_t>(Remaining(height_, title_rows + 1), 1);
  KeepScreenUnderneath();
}

bool TEXT_ENTRY_POPUP::Run() {
  if (gST->ConOut == nullptr) return false;
  const EntryCursor cursor;
  InputSource input;
  while (!confirmed_) {
    Draw();
    FlushScreen();
    cursor.Show(cursor_column_, cursor_row_, Attribute());
    INPUT_ACTION action;
    do {
      action = input.WaitForAction();
    } while (EFI_ERROR(HandleAction(action)));
  }
  return *confirmed_;
}

EFI_STATUS TEXT_ENTRY_POPUP::Draw() {
  POPUP_WINDOW::Draw();
  const size_t room = width_ - kFrameCells;
  std::vector<std::u16string> lines = WrapText(field_.ShownText(), room);
  if (lines.empty() || TextCells(lines.back()) >= room) lines.emplace_back();

  // Breaking at words can take more rows than there are. The end is where the typing happens.
  size_t row = top_ + height_ - 1 - entry_rows_;
  for (size_t i = Remaining(lines.size(), entry_rows_); i < lines.size(); ++i) {
    DrawText(left_ + 1, row++, lines[i], Attribute());
  }
  cursor_row_ = row - 1;
  cursor_column_ = left_ + 1 + TextCells(lines.back());
  return EFI_SUCCESS;
}

EFI_STATUS TEXT_ENTRY_POPUP::HandleAction(INPUT_ACTION& action) {
  if (!action.IsKey() && !action.IsMouse()) return EFI_UNSUPPORTED;
  const ENGINE_ACTION code = action.Code();
  const bool clicked_outside =
      action.IsMouse() && !Contains(action.Mouse) && (code == ACTION_MOUSE_CLICK || code == ACTION_SELECT);
  if (code == ACTION_ESCAPE || clicked_outside) {
    confirmed_ = false;
  } else if (code == ACTION_SELECT) {
    confirmed_ = true;
  } else if (action.IsKey()) {
    field_.Edit(action.Key);
  }
  return EFI_SUCCESS;
}
