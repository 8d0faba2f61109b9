// What choosing a special control does in the text browser.
#pragma once

#include "engine/data/setup_tables.h"

// Boots, runs a board action, or fills in the page that the control leads to. Nothing for an ordinary
// control. A driver-health action may give the control a new target.
void RunSpecialControlAction(CONTROL_INFO& control);
