// The operations of a control class that the board may replace at run time.
#pragma once

#include "engine/text/input_action.h"

template <typename Control>
struct CONTROL_METHODS {
  EFI_STATUS (*Draw)(Control& control);
  EFI_STATUS (*HandleAction)(Control& control, INPUT_ACTION& action);
};
