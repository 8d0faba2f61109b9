// A template control stands for as many rows as a list has entries: boot options, legacy groups, drives,
// other drivers' forms and so on.
#pragma once

#include "engine/forms/special_controls.h"

// A copy of the template for each entry, with that entry's texts, options and target.
std::vector<CONTROL_INFO> ExpandSpecialControl(const CONTROL_INFO& row_template,
                                               const SpecialControl& special);

// Makes the drive the one that the drive-security form is about.
void SelectDriveForSecurity(uint16_t drive);
