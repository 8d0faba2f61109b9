// The virtual machine's disks, as the board's simulations see them.
#pragma once

#include <optional>
#include <vector>

#include "platform/uefi/base.h"

namespace board {

// The whole disks on SATA, NVMe and USB that hold a medium. The flash chip is none of them.
std::vector<EFI_HANDLE> ListDrives();

// Nothing for a drive on another bus.
std::optional<uint16_t> SataPortOf(EFI_HANDLE drive);

}  // namespace board
