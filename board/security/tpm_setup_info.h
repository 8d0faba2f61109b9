// Simulated: the state of a TPM 2.0 that is enabled and hashes with SHA-256. There is no chip behind it.
#pragma once

namespace board {

void InstallTpmSetupInfo();

}  // namespace board
