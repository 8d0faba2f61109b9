// Gotos that do something other than lead to a form: boot a device, run a board action, start a program, or
// choose what the form behind them is about.
#pragma once

struct CONTROL_INFO;

// True when that was all there is to do, and the goto's target is not to be opened.
bool RunItemAction(CONTROL_INFO& control);
