#include "engine/text_browser/controls/time_control.h"

#include "engine/text/drawing.h"

namespace {

struct TimeField {
  uint8_t EFI_TIME::* Member;
  uint8_t Highest;
};

constexpr TimeField kFields[] = {{&EFI_TIME::Hour, 23}, {&EFI_TIME::Minute, 59}, {&EFI_TIME::Second, 59}};

}  // namespace

const CONTROL_METHODS<TIME_CONTROL> TIME_CONTROL::kOwnMethods = {
    .Draw = [](TIME_CONTROL& control) { return control.CONTROL::Draw(); },
    .HandleAction =
        [](TIME_CONTROL& control, INPUT_ACTION& action) {
          return control.HandleFieldAction(action, control.CodeOf(action), TypedDigits::Commit);
        },
};
CONTROL_METHODS<TIME_CONTROL> TIME_CONTROL::gMethods = kOwnMethods;

void TIME_CONTROL::Paint() {
  DrawPrompt(PromptColors());
  DrawCharacter(ValueColumn(), top_, u'[', ValueColors(false));
  DrawFields(ValueColumn() + 1, ReadValue(), u':');
}

uint32_t TIME_CONTROL::GetField(const EFI_TIME& time, size_t field) const {
  return time.*kFields[field].Member;
}

void TIME_CONTROL::SetField(EFI_TIME& time, uint32_t value) const {
  time.*kFields[field_].Member = static_cast<uint8_t>(value);
}

void TIME_CONTROL::StepField(EFI_TIME& time, bool increase) {
  SetField(time, StepAround(GetField(time, field_), increase, 0, kFields[field_].Highest));
  WriteValue(time);
}
