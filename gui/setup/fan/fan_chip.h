// Turns a fan's curve into the automatic fan-control registers of the hardware-monitor chip.
#pragma once

#include "gui/toolkit/fan_curve_profile.h"

// `fan` counts from 0. With `fan_off`, a manual curve stops the fan below its first point. Does nothing on a
// board without the chip's protocol.
void ProgramFanCurve(size_t fan, const FAN_CURVE_PROFILE& record, FanProfile profile, bool fan_off);
