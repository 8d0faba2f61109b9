// Simulated: the SATA driver's list of drives. Commands sent through it only reach the log.
#pragma once

#include <cstdint>

namespace board {

// For the connected drives.
void InstallSataDeviceList();

// Keeps the drive's identify data in step with its simulated security.
void SetSataSecurityStatus(uint16_t port, uint16_t status);

}  // namespace board
