#include "platform/support/legacy_bios.h"

#include "platform/support/protocols.h"

EFI_LEGACY_BIOS_PROTOCOL* LocateLegacyBios() {
  return LocateProtocol<EFI_LEGACY_BIOS_PROTOCOL>();
}

std::optional<BbsInfo> GetBbsInfo() {
  EFI_LEGACY_BIOS_PROTOCOL* legacy_bios = LocateLegacyBios();
  uint16_t drive_count = 0;
  HDD_INFO* drives = nullptr;
  uint16_t device_count = 0;
  BBS_TABLE* devices = nullptr;
  if (legacy_bios == nullptr ||
      EFI_ERROR(legacy_bios->GetBbsInfo(legacy_bios, &drive_count, &drives, &device_count, &devices)))
    return std::nullopt;
  return BbsInfo{{devices, device_count}, {drives, drive_count}};
}
