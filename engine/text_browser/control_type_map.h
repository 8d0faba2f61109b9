// Which class shows each type of control, and what becomes of its reports.
#pragma once

#include "engine/text_browser/controls/control.h"

// Null for a type that the text browser does not show.
std::unique_ptr<CONTROL> CreateControl(const CONTROL_INFO& info, const COLOR_SCHEME& colors);
