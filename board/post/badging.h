// The board's badge in a corner of the logo screen.
#pragma once

namespace board {

void InstallBadging();

}  // namespace board
