// Simulated: copies of tables in the legacy BIOS region, which here is the chipset's make-believe memory.
#pragma once

namespace board {

void InstallLegacyTableCopy();

}  // namespace board
