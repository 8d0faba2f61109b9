// The board's variants of the date, time and numeric controls.
#include "engine/text_browser/browser_state.h"
#include "engine/text_browser/controls/date_control.h"
#include "engine/text_browser/controls/numeric_control.h"
#include "engine/text_browser/controls/time_control.h"

namespace {

using TypedDigits = DATE_TIME_CONTROL::TypedDigits;

template <typename Control>
EFI_STATUS ReturnUnsupported(Control&) {
  return EFI_UNSUPPORTED;
}

// The mouse selects anywhere on the control's row, and does nothing else.
ENGINE_ACTION CodeOnRow(const CONTROL& control, const INPUT_ACTION& action) {
  const ENGINE_ACTION code = action.Code();
  if (!action.IsMouse()) return code;
  return code == ACTION_SELECT && action.Mouse.Row == control.Top() ? ACTION_SELECT : ACTION_NONE;
}

EFI_STATUS DateControlHandleAction(DATE_CONTROL& control, INPUT_ACTION& action) {
  return control.HandleFieldAction(action, CodeOnRow(control, action), TypedDigits::LeavePending);
}

EFI_STATUS TimeControlHandleAction(TIME_CONTROL& control, INPUT_ACTION& action) {
  if (!action.IsTimer()) control.Cursor = {};
  return control.HandleFieldAction(action, CodeOnRow(control, action), TypedDigits::Commit);
}

EFI_STATUS NumericControlHandleAction(NUMERIC_CONTROL& control, INPUT_ACTION& action) {
  return action.IsTimer() ? control.RefreshValueOnTick() : EFI_UNSUPPORTED;
}

}  // namespace

void RestoreOwnControlActions() {
  DATE_CONTROL::gMethods = DATE_CONTROL::kOwnMethods;
  TIME_CONTROL::gMethods = TIME_CONTROL::kOwnMethods;
  NUMERIC_CONTROL::gMethods = NUMERIC_CONTROL::kOwnMethods;
}

void InstallControlActionOverrides() {
  DATE_CONTROL::gMethods = {ReturnUnsupported, DateControlHandleAction};
  TIME_CONTROL::gMethods.HandleAction = TimeControlHandleAction;
  NUMERIC_CONTROL::gMethods = {ReturnUnsupported, NumericControlHandleAction};
}
