// A window in which one text or password is typed.
#pragma once

#include "engine/text/popups/popup_window.h"
#include "engine/text/popups/text_field.h"

class TEXT_ENTRY_POPUP : public POPUP_WINDOW {
 public:
  TEXT_ENTRY_POPUP(std::u16string_view title, std::u16string_view text, size_t max_length, bool masked);

  const std::u16string& Text() const { return field_.Text(); }

  // The modal loop. False when the entry was cancelled; the caller then keeps its own text.
  bool Run();

  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(INPUT_ACTION& action) override;

 private:
  TextField field_;
  size_t entry_rows_;
  size_t cursor_column_ = 0;
  size_t cursor_row_ = 0;
  std::optional<bool> confirmed_;
};
