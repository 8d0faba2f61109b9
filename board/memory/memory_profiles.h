// The simulated modules' two overclocking profiles.
#pragma once

#include "platform/uefi/base.h"

namespace board {

void InstallMemoryProfiles();

// Puts a MemoryProfileOption, with its frequency, voltage and timings, into setup's working settings.
EFI_STATUS ApplyMemoryProfile(uint8_t option);

}  // namespace board
