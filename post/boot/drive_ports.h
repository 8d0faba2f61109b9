// The board's wiring: which connector a SATA drive is plugged into.
#pragma once

#include <optional>
#include <string>

#include "platform/uefi/base.h"

struct DrivePort {
  enum class Connector { Sata, M2 };

  Connector Kind;
  // From 1, as printed on the board.
  uint8_t Number;

  // "SATA6G_3" or "M.2_1".
  std::u16string Label() const;
};

// Nothing for an NVMe drive and for a controller that is not the board's own.
std::optional<DrivePort> GetSataPortNumber(EFI_HANDLE disk);
