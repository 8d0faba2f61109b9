// The settings that the user has changed, as lines of text, and the variable that logs them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/data/setup_tables.h"

class VariableCache;

// Remembers the working values as the old ones. Only the first call of a boot counts.
void TakeSetupEntrySnapshot();
// A new start of the driver takes its own at its first entry.
void ForgetSetupEntrySnapshot();

// "prompt [old]->[new]" for a change, with the variable that the save writes it to.
struct ChangeLine {
  std::u16string Text;
  VariableIndex Variable;
};
std::vector<ChangeLine> BuildChangeLines();
// The texts alone.
std::vector<std::u16string> BuildChangeLogText();
std::vector<std::u16string> TextsOf(const std::vector<ChangeLine>& lines);

// "[2026/12/31 23:59:59]", for now.
std::u16string FormatTimeStamp();

// Replaces the log by the time and these lines. Without lines the old log stays.
EFI_STATUS WriteChangeLog(const std::vector<std::u16string>& lines);
EFI_STATUS WriteChangeLog(const std::vector<ChangeLine>& lines);
std::vector<std::u16string> ReadChangeLog();

// How the log shows a one-of, checkbox, number or text, without colour codes; nothing for other controls.
std::optional<std::u16string> DescribeControlValue(const CONTROL_INFO& control, const VariableCache& values);
// Without blanks around it.
std::u16string DescribeControlPrompt(const CONTROL_INFO& control);
