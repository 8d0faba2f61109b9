// The registers in which the simulated platform says what it is.
#pragma once

#include "platform/uefi/base.h"

namespace board {

inline constexpr uint8_t kPlatformType = 2;

void InstallPlatformRegisters();

// The processor's family, model and stepping.
uint32_t ProcessorSignature();

}  // namespace board
