// The board's log on the debug port, and the status-code listener that writes to it.
#pragma once

#include <string_view>

namespace board {

void InstallStatusLog();

void Log(std::u16string_view line);

}  // namespace board
