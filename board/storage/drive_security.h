// Simulated: the virtual machine's SATA disks have no security feature set, so the board gives each one.
#pragma once

namespace board {

// For the connected drives. One that has a user password starts locked and cannot be read or written.
void InstallDriveSecurity();

}  // namespace board
