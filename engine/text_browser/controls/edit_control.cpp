#include "engine/text_browser/controls/edit_control.h"

#include <algorithm>

#include "engine/text/drawing.h"

namespace {

// Enough for any decimal number of the question's width, with its sign.
constexpr size_t kCharsPerByte = 3;
constexpr size_t kFewestChars = 4;

}  // namespace

EDIT_CONTROL::EDIT_CONTROL(const CONTROL_INFO& info, const COLOR_SCHEME& colors)
    : CONTROL(info, colors), max_chars_(std::max(info.Width * kCharsPerByte, kFewestChars)) {}

bool EDIT_CONTROL::SetFocus(bool focus) {
  if (!focus) EndEdit();
  return CONTROL::SetFocus(focus);
}

void EDIT_CONTROL::EndEdit() {
  if (edit_active_) text_ = backup_;
  CONTROL::EndEdit();
}

void EDIT_CONTROL::Paint() {
  const uint8_t focus_foreground = edit_active_ ? colors_.FieldEditForeground : colors_.FocusForeground;
  const uint8_t attribute =
      has_focus_ ? Colors(focus_foreground, colors_.FieldFocusBackground) : ValueColors(false);
  std::u16string field = text_;
  field.resize(std::min(max_chars_, ValueWidth()), u' ');
  DrawPrompt(PromptColors());
  DrawText(ValueColumn(), top_, field, attribute);
}

EFI_STATUS EDIT_CONTROL::TypeCharacter(char16_t character) {
  if (!edit_active_) {
    BeginEdit();
    text_.clear();
  }
  if (text_.size() >= max_chars_) return EFI_UNSUPPORTED;
  text_ += character;
  return Draw();
}

EFI_STATUS EDIT_CONTROL::DeleteCharacter() {
  if (text_.empty()) return EFI_UNSUPPORTED;
  if (!edit_active_) BeginEdit();
  text_.pop_back();
  return Draw();
}

void EDIT_CONTROL::BeginEdit() {
  backup_ = text_;
  edit_active_ = true;
}
