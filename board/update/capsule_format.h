// The reference board's ".CAP" file:
//
//   this header, padded to 4 KiB
//   a small volume that carries the updater
//   the firmware volume, which is what goes into the flash
//   the signature of all that
#pragma once

#include "platform/protocols/flash_update.h"

namespace board {

struct [[gnu::packed]] CAPSULE_DESCRIPTION {
  FIRMWARE_CAPSULE_HEADER Header;
  uint32_t FirmwareOffset;
  uint32_t FirmwareSize;
  // Padded with zeros.
  char Model[48];
  char Version[8];
  char Date[16];
};
static_assert(sizeof(CAPSULE_DESCRIPTION) == 110);

}  // namespace board
