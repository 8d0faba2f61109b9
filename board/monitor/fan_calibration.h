// The board's answer to setup's request to optimise the fans.
#pragma once

namespace board {

void InstallFanCalibration();

}  // namespace board
