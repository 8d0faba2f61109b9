// The platform's compatibility module and its table of legacy boot devices.
#pragma once

#include <optional>
#include <span>

#include "platform/uefi/legacy_bios.h"

// Null on a platform that boots only by UEFI.
EFI_LEGACY_BIOS_PROTOCOL* LocateLegacyBios();

// A view of the module's own tables: priorities written here decide its next boot.
struct BbsInfo {
  std::span<BBS_TABLE> Devices;
  std::span<const HDD_INFO> Drives;

  // Null for an index beyond the table.
  BBS_TABLE* Find(uint16_t index) const { return index < Devices.size() ? &Devices[index] : nullptr; }
};

std::optional<BbsInfo> GetBbsInfo();
