#include "engine/text_browser/controls/numeric_control.h"

#include "engine/forms/question_values.h"
#include "engine/text/message_text.h"

const CONTROL_METHODS<NUMERIC_CONTROL> NUMERIC_CONTROL::kOwnMethods = {
    .Draw = [](NUMERIC_CONTROL& control) { return control.CONTROL::Draw(); },
    .HandleAction =
        [](NUMERIC_CONTROL& control, INPUT_ACTION& action) {
          return action.IsTimer() ? control.RefreshValueOnTick() : control.HandleKey(action);
        },
};
CONTROL_METHODS<NUMERIC_CONTROL> NUMERIC_CONTROL::gMethods = kOwnMethods;

NUMERIC_CONTROL::NUMERIC_CONTROL(const CONTROL_INFO& info, const COLOR_SCHEME& colors)
    : EDIT_CONTROL(info, colors), range_(info) {
  text_ = range_.FormatNumericValue(Value());
}

void NUMERIC_CONTROL::Paint() {
  if (!edit_active_) text_ = range_.FormatNumericValue(Value());
  EDIT_CONTROL::Paint();
}

EFI_STATUS NUMERIC_CONTROL::HandleKey(const INPUT_ACTION& action) {
  const ENGINE_ACTION code = CodeOf(action);
  if (!IsEditable() || (action.IsMouse() && code != ACTION_SELECT && Contains(action.Mouse)))
    return EFI_UNSUPPORTED;
  const char16_t character = action.Key.UnicodeChar;
  switch (code) {
    case ACTION_SELECT:
      Commit();
      return EFI_SUCCESS;
    case ACTION_INCREASE:
    case ACTION_DECREASE:
      if (!edit_active_) return Step(code == ACTION_INCREASE);
      return range_.IsSigned() ? TypeCharacter(character) : EFI_UNSUPPORTED;
    case ACTION_LETTER:
    case ACTION_DIGIT:
      return range_.IsDigit(character) ? TypeCharacter(character) : EFI_UNSUPPORTED;
    case ACTION_BACKSPACE:
      return DeleteCharacter();
    default:
      // Leaving the field keeps what was typed, and the key still does what it is for.
      if (edit_active_) Commit();
      return EFI_UNSUPPORTED;
  }
}

uint64_t NUMERIC_CONTROL::Value() const {
  const uint64_t stored = ReadControlNumber(info_);
  return range_.IsNumericInRange(stored) ? stored : range_.Clamp(ReadControlNumber(info_, true));
}

EFI_STATUS NUMERIC_CONTROL::Step(bool increase) {
  if (!range_.CanStep()) return EFI_UNSUPPORTED;
  if (const auto value = range_.StepNumericValue(Value(), increase))
    CommitValue(BytesFromNumber(*value, info_.Width));
  return Draw();
}

void NUMERIC_CONTROL::Commit() {
  const auto value = edit_active_ ? range_.Parse(text_) : Value();
  if (value) {
    CommitValue(BytesFromNumber(*value, info_.Width));
  } else {
    ShowTextMessageBox(gMessageTexts[MSG_INVALID_INPUT_RANGE], MESSAGE_BOX_OK);
  }
  EndEdit();
  Draw();
}
