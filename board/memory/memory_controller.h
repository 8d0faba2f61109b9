// The simulated memory controller's timing registers: the modules' own timings, except where the tuning
// settings asked for others at this start.
#pragma once

#include "platform/uefi/base.h"

namespace board {

// `index` is a channel's base plus the register.
uint32_t ReadMemoryController(uint32_t index);

}  // namespace board
