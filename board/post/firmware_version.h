// The version record that setup's status line shows.
#pragma once

namespace board {

void InstallFirmwareVersion();

}  // namespace board
