// Simulated: the SATA driver's list of drives. Commands sent through it only reach the log.
#pragma once

namespace board {

// Once the drives have been unlocked, since the list holds their state as it is then.
void InstallSataDeviceList();

}  // namespace board
