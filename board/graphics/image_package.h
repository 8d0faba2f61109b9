// The image package protocol. A package is the firmware file of its GUID, made by tools/assets/pictures.py.
#pragma once

namespace board {

void InstallImagePackages();

}  // namespace board
