// The board's updater: checks a ".CAP" file and writes it into the flash. One instance is resident, and
// every ".CAP" file carries another as a driver of its own.
#pragma once

namespace board {

void InstallUpdater();

}  // namespace board
