// The key-code input protocol, served from the console's Simple Text Input Ex.
#pragma once

namespace board {

void InstallKeycodeInput();

}  // namespace board
