// A date question: the weekday, then month, day and year.
#pragma once

#include "engine/text_browser/controls/control_methods.h"
#include "engine/text_browser/controls/date_time_control.h"

class DATE_CONTROL : public DATE_TIME_CONTROL {
 public:
  // The engine's own, which a board may replace in gMethods.
  static const CONTROL_METHODS<DATE_CONTROL> kOwnMethods;
  static CONTROL_METHODS<DATE_CONTROL> gMethods;

  using DATE_TIME_CONTROL::DATE_TIME_CONTROL;

  EFI_STATUS Draw() override { return gMethods.Draw(*this); }
  EFI_STATUS HandleAction(INPUT_ACTION& action) override { return gMethods.HandleAction(*this, action); }

 private:
  enum Field : size_t { kMonth, kDay, kYear };

  void Paint() override;
  uint32_t GetField(const EFI_TIME& time, size_t field) const override;
  void SetField(EFI_TIME& time, uint32_t value) const override;
  size_t FieldDigits(size_t field) const override { return field == kYear ? 4 : 2; }
  void StepField(EFI_TIME& time, bool increase) override;

  // A stepped date that the clock refuses is pulled back to one that it takes.
  void WriteIncrementedDate(EFI_TIME& time) const;
  void WriteDecrementedDate(EFI_TIME& time) const;
};
