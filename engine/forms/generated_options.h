// Options that exist only at run time. Each of these gives a one-of, usually a repeated row, its options.
#pragma once

#include "engine/data/setup_tables.h"

// The control moves to the driver's own strings, prompt and help included.
void BuildLanguageOptions(CONTROL_INFO& control);

// These three end with "Disabled". The entry at `default_index` of the list (the n-th row's is the n-th
// entry) becomes the control's standard default.
void BuildBootOptionOptions(CONTROL_INFO& control, std::optional<size_t> default_index = std::nullopt);
void BuildDriverOptionOptions(CONTROL_INFO& control, std::optional<size_t> default_index = std::nullopt);
// For gCurrentLegacyGroupOption. The control's offset, until now within the group's entries, becomes one
// within LegacyDevOrder.
void BuildLegacyGroupOptions(CONTROL_INFO& control, std::optional<size_t> default_index = std::nullopt);

// Makes the group-th legacy option gCurrentLegacyGroupOption, as SelectLegacyGroupOption does, and publishes
// the number of its devices.
void SelectLegacyGroup(uint16_t group);
// The number of devices of gCurrentLegacyGroupOption, for the forms that show one row for each. Nothing
// without a current group.
void PublishGroupDeviceCount();

// For a question that deletes an option: appends those that can be deleted now. Others get nothing.
void AppendDeletableOptions(const CONTROL_INFO& control, std::vector<QuestionOption>& options);

// For a new start of the driver: no string made for an option is known.
void ForgetOptionNameStrings();

// A string of the package list with the name of the n-th option.
EFI_STRING_ID GetBootOptionNameToken(EFI_HII_HANDLE handle, size_t n);
EFI_STRING_ID GetDriverOptionNameToken(EFI_HII_HANDLE handle, size_t n);
