// The board's settings: their creation at the defaults, and those with which the machine started.
#pragma once

#include "generated/board_variables.h"

namespace board {

// Creates the variables that are missing, and the images from which setup loads defaults.
void InstallSettings();

// Clocks, voltages and timings change only with a restart.
const OCMR_SETTINGS& TuningAtStart();

// A tuning setting, or the board's own choice when that is "Auto".
constexpr uint32_t SettingOr(uint32_t setting, uint32_t automatic) {
  return setting != 0 ? setting : automatic;
}

}  // namespace board
