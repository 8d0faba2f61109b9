// A numeric question: typed in, or stepped with "+" and "-".
#pragma once

#include "engine/text_browser/controls/control_methods.h"
#include "engine/text_browser/controls/edit_control.h"
#include "engine/text_browser/controls/number_range.h"

class NUMERIC_CONTROL : public EDIT_CONTROL {
 public:
  // The engine's own, which a board may replace in gMethods.
  static const CONTROL_METHODS<NUMERIC_CONTROL> kOwnMethods;
  static CONTROL_METHODS<NUMERIC_CONTROL> gMethods;

  NUMERIC_CONTROL(const CONTROL_INFO& info, const COLOR_SCHEME& colors);

  EFI_STATUS Draw() override { return gMethods.Draw(*this); }
  EFI_STATUS HandleAction(INPUT_ACTION& action) override { return gMethods.HandleAction(*this, action); }

  using CONTROL::RefreshValueOnTick;

 private:
  void Paint() override;
  EFI_STATUS HandleKey(const INPUT_ACTION& action);

  // A stored value outside the limits counts as the standard default, brought within them.
  uint64_t Value() const;
  EFI_STATUS Step(bool increase);
  void Commit();

  NumberRange range_;
};
