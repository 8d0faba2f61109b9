// Whether a control is shown, greyed out or in error, by its conditions and the login's access level.
#pragma once

#include "engine/data/setup_tables.h"

enum CONTROL_CONDITION : uint8_t {
  CONDITION_NONE = 0,
  CONDITION_SUPPRESSED = 1,
  CONDITION_GRAYED_OUT = 3,
  CONDITION_INCONSISTENT = 4,
  CONDITION_NO_SUBMIT = 5,
};

// An expression that fails counts as false.
CONTROL_CONDITION EvaluateControlCondition(const CONTROL_INFO& control);

// Whether one condition opcode, such as an option's, holds for the control.
bool EvaluateControlConditionFor(const CONTROL_INFO& control, IfrOp condition);

// These show the message of the first check that holds, and then return true.
bool CheckInconsistentConditions(const PAGE_INFO& page);
bool CheckNoSubmitConditions();
