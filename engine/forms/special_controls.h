// Special controls: board actions and repeated rows. A form marks one by a condition that compares a question
// of one of the variables that the setup data lists; the value compared with is the control's argument.
#pragma once

#include <string>
#include <vector>

#include "engine/data/setup_tables.h"

struct SpecialControl {
  const SPECIAL_CONTROL_ENTRY* Entry;
  // Of the question compared; for a template, its first 16 bits are the number of rows.
  VariableIndex Variable;
  uint16_t Value;
  IfrOp Comparison;

  bool IsTemplate() const { return Value == kRepeatedRowTemplate; }
};

// Nothing for an ordinary control.
std::optional<SpecialControl> FindSpecialControl(const CONTROL_INFO& control);

inline constexpr uint16_t kNoCompareValue = 0xFFFE;

// The argument, or kNoCompareValue.
uint16_t GetConditionCompareValue(const CONTROL_INFO& control);

// What the innermost SUPPRESS_IF around the control compares with.
std::optional<uint16_t> GetSuppressIfValue(const CONTROL_INFO& control);

// An action suppressed by a comparison with this value is polled instead of chosen.
inline constexpr uint16_t kPolledActionValue = 11;

// The programs that a launching control names, in the order in which to try them. None without
// SPECIAL_FLAG_LAUNCH_PATHS.
std::vector<std::u16string> GetLaunchPaths(const SPECIAL_CONTROL_ENTRY& entry);

// A copy of a template with `value` as its argument. The caller sets its prompt, help, offset and target.
CONTROL_INFO MakeRepeatedRow(const CONTROL_INFO& row_template, uint16_t value);
