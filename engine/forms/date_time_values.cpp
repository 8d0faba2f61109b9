/*
 * Reads and writes the date or time of a question as an EFI_TIME, whether it is kept in a cached
 * variable, the machine's clock or its wakeup time. Both entry points choose the place through
 * GetStorage and return EFI_UNSUPPORTED for any other storage. Only values that go to the cache
 * pass through ChooseField; the runtime services get the caller's time as it is and judge it
 * themselves.
 */
#include "engine/forms/question_values.h"
#include "engine/ifr/ifr_fields.h"
#include "engine/variables/variable_cache.h"

namespace {

// Both ends belong to the range.
struct FieldRange {
  uint8_t First;
  uint8_t Last;
};

constexpr FieldRange kMonths{1, 12};
constexpr FieldRange kDays{1, 31};
constexpr FieldRange kHours{0, 23};
constexpr FieldRange kSixtieths{0, 59};

// A value that is too large gives way to the stored one, or to the range's start.
uint8_t ChooseField(uint8_t wanted, uint8_t stored, FieldRange range) {
  // With kMonths, a wanted 13 over a stored 5 gives 5, and over a stored 40 it gives 1.
  if (wanted <= range.Last) return wanted;
  return stored <= range.Last ? stored : range.First;
}

// A control without an opcode stands for the clock.
uint8_t GetStorage(const CONTROL_INFO& control) {
  return control.Opcode ? GetDateTimeStorage(control.Opcode) : EFI_QF_STORAGE_TIME;
}

// Fills the date fields or the clock fields, never both; the other fields of `time` keep what the
// caller had in them.
EFI_STATUS ReadFromCache(const CONTROL_INFO& control, EFI_TIME& time) {
  if (control.Type == CONTROL_TYPE_DATE) {
    EFI_HII_DATE date{};
    const EFI_STATUS status = ReadQuestionValue(control.Variable, control.Offset, MutableBytesOf(date));
    time.Year = date.Year;
    time.Month = date.Month;
    time.Day = date.Day;
    return status;
  }
  EFI_HII_TIME clock{};
  const EFI_STATUS status = ReadQuestionValue(control.Variable, control.Offset, MutableBytesOf(clock));
  time.Hour = clock.Hour;
  time.Minute = clock.Minute;
  time.Second = clock.Second;
  return status;
}

EFI_STATUS WriteToCache(const CONTROL_INFO& control, const EFI_TIME& time) {
  // Read before the write because ChooseField falls back on these fields. The year has no range
  // and is written as given.
  EFI_TIME stored{};
  ReadFromCache(control, stored);
  if (control.Type == CONTROL_TYPE_DATE) {
    const EFI_HII_DATE date{time.Year, ChooseField(time.Month, stored.Month, kMonths),
                            ChooseField(time.Day, stored.Day, kDays)};
    return WriteControlValue(control, BytesOf(date));
  }
  const EFI_HII_TIME clock{ChooseField(time.Hour, stored.Hour, kHours),
                           ChooseField(time.Minute, stored.Minute, kSixtieths),
                           ChooseField(time.Second, stored.Second, kSixtieths)};
  return WriteControlValue(control, BytesOf(clock));
}

}  // namespace

EFI_STATUS GetDateTimeValue(const CONTROL_INFO& control, EFI_TIME& time) {
  // GetWakeupTime demands both flags, though the caller is told of neither.
  BOOLEAN enabled = false;
  BOOLEAN pending = false;
  switch (GetStorage(control)) {
    case EFI_QF_STORAGE_NORMAL:
      return ReadFromCache(control, time);
    case EFI_QF_STORAGE_TIME:
      return gRT->GetTime(&time, nullptr);
    case EFI_QF_STORAGE_WAKEUP:
      return gRT->GetWakeupTime(&enabled, &pending, &time);
    default:
      return EFI_UNSUPPORTED;
  }
}

EFI_STATUS SetDateTimeValue(const CONTROL_INFO& control, const EFI_TIME& time) {
  switch (GetStorage(control)) {
    case EFI_QF_STORAGE_NORMAL:
      return WriteToCache(control, time);
    case EFI_QF_STORAGE_TIME:
      return gRT->SetTime(&time);
    case EFI_QF_STORAGE_WAKEUP:
      // Storing a wakeup time also switches the alarm on.
      return gRT->SetWakeupTime(true, &time);
    default:
      return EFI_UNSUPPORTED;
  }
}
