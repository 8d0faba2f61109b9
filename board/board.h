// The reference board: all that the setup driver expects from a motherboard's other drivers.
#pragma once

#include "platform/uefi/base.h"

namespace board {

// The board driver's own image handle.
extern EFI_HANDLE gBoardImage;

// Creates the board's variables and installs its protocols.
EFI_STATUS InstallBoard(EFI_HANDLE image);

}  // namespace board
