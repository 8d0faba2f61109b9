// A time question: hour, minute and second.
#pragma once

#include "engine/text_browser/controls/control_methods.h"
#include "engine/text_browser/controls/date_time_control.h"

class TIME_CONTROL : public DATE_TIME_CONTROL {
 public:
  // The engine's own, which a board may replace in gMethods.
  static const CONTROL_METHODS<TIME_CONTROL> kOwnMethods;
  static CONTROL_METHODS<TIME_CONTROL> gMethods;

  // For a board's handlers that keep a cursor of their own within the field.
  struct FieldCursor {
    uint16_t Position = 0;
    uint16_t Anchor = 0xFFFF;
  };
  FieldCursor Cursor;

  using DATE_TIME_CONTROL::DATE_TIME_CONTROL;

  EFI_STATUS Draw() override { return gMethods.Draw(*this); }
  EFI_STATUS HandleAction(INPUT_ACTION& action) override { return gMethods.HandleAction(*this, action); }

 private:
  void Paint() override;
  uint32_t GetField(const EFI_TIME& time, size_t field) const override;
  void SetField(EFI_TIME& time, uint32_t value) const override;
  void StepField(EFI_TIME& time, bool increase) override;
};
