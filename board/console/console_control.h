// Console Control. The platform's text and graphics share one screen, so the mode is only kept.
#pragma once

namespace board {

void InstallConsoleControl();

}  // namespace board
