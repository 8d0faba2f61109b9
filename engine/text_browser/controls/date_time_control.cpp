#include "engine/text_browser/controls/date_time_control.h"

#include "engine/forms/callbacks.h"
#include "engine/forms/question_values.h"
#include "engine/ifr/ifr_fields.h"
#include "engine/text/drawing.h"
#include "platform/support/print.h"
#include "platform/support/strings.h"

bool DATE_TIME_CONTROL::SetFocus(bool focus) {
  const bool had_focus = has_focus_;
  if (!CONTROL::SetFocus(focus)) return false;
  if (focus != had_focus) {
    EndEdit();
    field_ = 0;
  }
  return true;
}

EFI_STATUS DATE_TIME_CONTROL::HandleFieldAction(const INPUT_ACTION& action, ENGINE_ACTION code,
                                                TypedDigits typed) {
  if (action.IsTimer()) return RefreshValueOnTick();
  if (!has_focus_ || !IsEditable()) return EFI_UNSUPPORTED;
  if (code == ACTION_ESCAPE) return std::exchange(edit_active_, false) ? EFI_SUCCESS : EFI_UNSUPPORTED;
  if (code == ACTION_DIGIT) {
    TypeDigit(action.Key.UnicodeChar);
    return Draw();
  }

  if (edit_active_ && typed == TypedDigits::Commit) CommitFieldInput();
  switch (code) {
    case ACTION_INCREASE:
    case ACTION_DECREASE: {
      EFI_TIME time = ReadValue();
      StepField(time, code == ACTION_INCREASE);
      input_ = FormatField(time, field_);
      edit_active_ = true;
      return EFI_SUCCESS;
    }
    case ACTION_SELECT:
    case ACTION_NEXT_ITEM:
    case ACTION_PREVIOUS_ITEM:
      field_ = StepAround(field_, code != ACTION_PREVIOUS_ITEM, 0, kFieldCount - 1);
      return EFI_SUCCESS;
    default:
      return EFI_UNSUPPORTED;
  }
}

EFI_TIME DATE_TIME_CONTROL::ReadValue() const {
  EFI_TIME time{};
  GetDateTimeValue(info_, time);
  return time;
}

bool DATE_TIME_CONTROL::WriteValue(const EFI_TIME& time) const {
  return !EFI_ERROR(SetDateTimeValue(info_, time));
}

void DATE_TIME_CONTROL::DrawFields(size_t column, const EFI_TIME& time, char16_t separator) const {
  for (size_t field = 0; field < kFieldCount; ++field) {
    const bool selected = has_focus_ && field == field_;
    const std::u16string digits = selected && edit_active_ ? input_ : FormatField(time, field);
    DrawText(column, top_, digits, ValueColors(selected));
    column += digits.size();
    DrawCharacter(column++, top_, field + 1 < kFieldCount ? separator : u']', ValueColors(false));
  }
}

std::u16string DATE_TIME_CONTROL::FormatField(const EFI_TIME& time, size_t field) const {
  return FormatText(u"%0*d", FieldDigits(field), GetField(time, field));
}

// Digits enter from the right.
void DATE_TIME_CONTROL::TypeDigit(char16_t digit) {
  if (!std::exchange(edit_active_, true)) input_ = FormatField(ReadValue(), field_);
  input_ += digit;
  input_.erase(0, Remaining(input_.size(), FieldDigits(field_)));
}

void DATE_TIME_CONTROL::CommitFieldInput() {
  edit_active_ = false;
  EFI_TIME time = ReadValue();
  SetField(time, static_cast<uint32_t>(StringToNumber(input_, NumberBase::Decimal)));
  SaveCallbackOldValue(&info_);
  WriteValue(time);
  if (info_.IsInteractive() && GetDateTimeStorage(info_.Opcode) == EFI_QF_STORAGE_NORMAL)
    CallQuestionCallback(info_, REASON_CHANGING);
}

uint32_t StepAround(uint32_t value, bool increase, uint32_t lowest, uint32_t highest) {
  if (increase) return value >= highest ? lowest : value + 1;
  return value <= lowest ? highest : value - 1;
}
