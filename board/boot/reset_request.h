// The place where any of the board's drivers may ask for a reset during POST.
#pragma once

namespace board {

void InstallResetRequest();

}  // namespace board
