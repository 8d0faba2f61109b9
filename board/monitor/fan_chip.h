// The simulated fan controller: registers behind HWM_REGISTER_PROTOCOL, and the duty that they give a fan.
#pragma once

#include "platform/protocols/hwm_register.h"

namespace board {

// Starts each fan on its saved profile. Every later write goes to the board's log.
void InstallFanChip();

uint8_t FanDuty(size_t fan, int degrees);

}  // namespace board
