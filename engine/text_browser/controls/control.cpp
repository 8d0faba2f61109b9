#include "engine/text_browser/controls/control.h"

#include "engine/forms/callbacks.h"
#include "engine/forms/question_values.h"
#include "engine/library/hii_strings.h"
#include "engine/text/drawing.h"
#include "engine/text_browser/browser_state.h"

namespace {

bool Shows(CONTROL_CONDITION condition) {
  return condition == CONDITION_NONE || condition == CONDITION_GRAYED_OUT;
}

}  // namespace

CONTROL::CONTROL(const CONTROL_INFO& info, const COLOR_SCHEME& colors)
    : info_(info), colors_(colors), refresh_countdown_(info.RefreshInterval()) {
  SetAttributes(colors.Foreground, colors.Background);
}

bool CONTROL::IsShown() const {
  return Shows(Condition());
}

bool CONTROL::SetFocus(bool focus) {
  if (focus && Condition() != CONDITION_NONE) return false;
  has_focus_ = focus;
  return true;
}

size_t CONTROL::GetControlHeight() {
  return CountWrappedLines(Prompt(), PromptWidth());
}

EFI_STATUS CONTROL::Draw() {
  const CONTROL_CONDITION condition = Condition();
  if (!Shows(condition)) return EFI_UNSUPPORTED;
  grayed_ = condition == CONDITION_GRAYED_OUT;
  Paint();
  AddDirtyRows(top_, top_ + Remaining(height_, 1));
  return grayed_ ? kDrawnGrayed : EFI_SUCCESS;
}

uint8_t CONTROL::Colors(uint8_t foreground, uint8_t background) const {
  return (grayed_ ? EFI_DARKGRAY : foreground) | background;
}

uint8_t CONTROL::PromptColors() const {
  return Colors(has_focus_ ? colors_.PromptFocusForeground : colors_.PromptForeground, background_);
}

uint8_t CONTROL::ValueColors(bool highlighted) const {
  return highlighted ? Colors(colors_.FocusForeground, colors_.FocusBackground)
                     : Colors(foreground_, background_);
}

std::u16string CONTROL::Prompt() const {
  return info_.PromptId != 0 ? GetText(info_.HiiHandle, info_.PromptId) : u"";
}

size_t CONTROL::PromptWidthBesideValue() const {
  return Remaining(prompt_column_, left_);
}

size_t CONTROL::ValueWidth() const {
  return Remaining(width_, prompt_column_);
}

void CONTROL::DrawBlock(size_t column, size_t width, std::u16string_view text, uint8_t attribute) const {
  if (height_ > 1) return DrawWrappedText(column, top_, width, height_, text, attribute);
  DrawText(column, top_, CutToWidth(text, width), attribute);
}

ENGINE_ACTION CONTROL::CodeOf(const INPUT_ACTION& action) const {
  return action.IsMouse() && !Contains(action.Mouse) ? ACTION_NONE : action.Code();
}

bool CONTROL::IsEditable() const {
  return Condition() == CONDITION_NONE && !info_.Has(CONTROL_FLAG_READ_ONLY);
}

bool CONTROL::RefreshIsDue() {
  if (refresh_countdown_ == 0 || --refresh_countdown_ != 0) return false;
  refresh_countdown_ = info_.RefreshInterval();
  return true;
}

EFI_STATUS CONTROL::RefreshValueOnTick() {
  if (edit_active_ || IsControlEditActive() || !RefreshIsDue()) return EFI_UNSUPPORTED;
  return RefreshControlValue(info_);
}

void CONTROL::Report(const CONTROL_CALLBACK_DATA& data) {
  if (callback_ != nullptr) callback_(*this, data);
}

EFI_STATUS CONTROL::CommitValue(ByteSpan value) {
  SaveCallbackOldValue(&info_);
  Report(ValueChanged{value});
  return info_.IsInteractive() ? CallQuestionCallback(info_, REASON_CHANGING) : EFI_SUCCESS;
}
