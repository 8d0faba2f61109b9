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

// What another driver puts into its stores while it lives, as it opens a form or answers an edit, is that
// driver's value and no change of the user's: it becomes the old value, except where the user has edited.
class DriverValuesKeptAsOld {
 public:
  explicit DriverValuesKeptAsOld(EFI_HII_HANDLE driver_forms);
  DriverValuesKeptAsOld(const DriverValuesKeptAsOld&) = delete;
  DriverValuesKeptAsOld& operator=(const DriverValuesKeptAsOld&) = delete;
  ~DriverValuesKeptAsOld();

 private:
  std::vector<std::pair<VariableIndex, ByteVector>> before_;
};

// An action of another driver's form that the user chose, which its driver has carried out. The form may be
// gone afterwards: its description is taken while the form is shown, as its title and the action's prompt.
std::u16string DescribeDriverAction(const CONTROL_INFO& control);
void NoteDriverAction(const CONTROL_INFO& control, const std::u16string& description);
// Once they are in the log, or the driver starts anew.
void ForgetDriverActions();

// "prompt [old]->[new]" for a change, with the variable that the save writes it to. The log keeps a shorter
// record where the text is too long for it.
struct ChangeLine {
  std::u16string Text;
  VariableIndex Variable;
  std::optional<std::u16string> Record;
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

// A password, a question that shares its bytes, or one whose prompt or help speaks of a password or a secret:
// its value is never shown, listed or logged.
bool IsSecretQuestion(const CONTROL_INFO& control);

// How the log shows a one-of, checkbox, number or text, without colour codes; nothing for other controls and
// for secrets.
std::optional<std::u16string> DescribeControlValue(const CONTROL_INFO& control, const VariableCache& values);
// Without blanks around it.
std::u16string DescribeControlPrompt(const CONTROL_INFO& control);
