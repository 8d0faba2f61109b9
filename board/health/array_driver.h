// Simulated: a driver that reports its health. Its one controller needs a repair after each power-on.
#pragma once

namespace board {

void InstallArrayDriver();

}  // namespace board
