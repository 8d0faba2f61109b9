// The services through which a board follows POST and the boot. This one only logs what it hears.
#pragma once

namespace board {

void InstallBootNotify();

}  // namespace board
