// The simulated voltage regulators. They give what the tuning settings asked for at this start.
#pragma once

#include "platform/uefi/base.h"

namespace board {

void InstallRegulators();

uint32_t CoreMillivolts();

}  // namespace board
