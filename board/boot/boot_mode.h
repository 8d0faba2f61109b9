// The board's special boot modes. A real board learns of them from a jumper, a failed check of its flash or
// a capsule left in memory; this one from a variable, which holds for one start.
#pragma once

#include "platform/uefi/base.h"

namespace board {

struct BOOT_MODE_REQUEST {
  static constexpr const char16_t* kName = u"BoardBootMode";
  static constexpr EFI_GUID kGuid = "6F3D1A85-C2B7-4E90-8D46-19A7E05C3BF2"_guid;

  // BOOT_ON_FLASH_UPDATE, with the capsule in \UPDATE.CAP on any drive, or BOOT_IN_RECOVERY_MODE.
  uint8_t Mode;
};

// Publishes a requested mode in the hand-off blocks and asks for setup. The drives are connected by then.
void EnterRequestedBootMode();

}  // namespace board
