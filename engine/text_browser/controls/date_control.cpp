#include "engine/text_browser/controls/date_control.h"

#include "engine/library/calendar.h"
#include "engine/library/hii_strings.h"
#include "engine/text/drawing.h"
#include "generated/strings.h"

namespace {

constexpr EFI_STRING_ID kWeekdayNames[] = {STR_SUNDAY,   STR_MONDAY, STR_TUESDAY, STR_WEDNESDAY,
                                           STR_THURSDAY, STR_FRIDAY, STR_SATURDAY};

constexpr uint32_t kLastMonth = 12;
constexpr uint32_t kLastDay = 31;
constexpr uint32_t kLastYear = 9999;
constexpr uint8_t kDaysOfEveryMonth = 28;

}  // namespace

const CONTROL_METHODS<DATE_CONTROL> DATE_CONTROL::kOwnMethods = {
    .Draw = [](DATE_CONTROL& control) { return control.CONTROL::Draw(); },
    .HandleAction =
        [](DATE_CONTROL& control, INPUT_ACTION& action) {
          return control.HandleFieldAction(action, control.CodeOf(action), TypedDigits::Commit);
        },
};
CONTROL_METHODS<DATE_CONTROL> DATE_CONTROL::gMethods = kOwnMethods;

void DATE_CONTROL::Paint() {
  const EFI_TIME date = ReadValue();
  // A stored date may be anything, and so may its weekday.
  const size_t weekday = static_cast<size_t>(GetDayOfWeek(date)) % std::size(kWeekdayNames);
  const std::u16string lead = u"[" + GetText(kWeekdayNames[weekday]) + u" ";
  DrawPrompt(PromptColors());
  // An edit redraws this control alone, and the last weekday's name may have been longer.
  DrawText(ValueColumn(), top_, std::u16string(ValueWidth(), u' '), ValueColors(false));
  DrawText(ValueColumn(), top_, lead, ValueColors(false));
  DrawFields(ValueColumn() + TextCells(lead), date, u'/');
}

uint32_t DATE_CONTROL::GetField(const EFI_TIME& time, size_t field) const {
  if (field == kYear) return time.Year;
  return field == kMonth ? time.Month : time.Day;
}

void DATE_CONTROL::SetField(EFI_TIME& time, uint32_t value) const {
  if (field_ == kYear) {
    time.Year = static_cast<uint16_t>(value);
  } else if (value != 0) {
    (field_ == kMonth ? time.Month : time.Day) = static_cast<uint8_t>(value);
  }
}

void DATE_CONTROL::StepField(EFI_TIME& time, bool increase) {
  const uint32_t value = GetField(time, field_);
  SetField(time, field_ == kYear ? StepAround(value, increase, 0, kLastYear)
                                 : StepAround(value, increase, 1, field_ == kMonth ? kLastMonth : kLastDay));
  if (increase) {
    WriteIncrementedDate(time);
  } else {
    WriteDecrementedDate(time);
  }
}

void DATE_CONTROL::WriteIncrementedDate(EFI_TIME& time) const {
  if (WriteValue(time)) return;
  time.Day = 1;
  if (WriteValue(time)) return;
  --time.Year;
  WriteValue(time);
}

void DATE_CONTROL::WriteDecrementedDate(EFI_TIME& time) const {
  for (; !WriteValue(time); --time.Day) {
    if (time.Day > kDaysOfEveryMonth) continue;
    ++time.Year;
    WriteValue(time);
    return;
  }
}
