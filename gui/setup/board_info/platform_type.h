// Which platform, processor and storage controller the driver finds itself on.
#pragma once

#include "platform/uefi/pci_io.h"

struct PlatformTypeId {
  // 1 to 5; 0 when the board does not say.
  uint8_t Type = 0;
  bool Flag = false;
};

PlatformTypeId GetPlatformTypeId();
bool IsCpuFamily17hModel08h();

// Whether Quick mode's tuning choice includes "Power Saving".
bool SupportsPowerSavingMode();

// The class code times 256, plus 1 for an AHCI or NVMe controller that is not the chipset's own.
uint16_t GetStorageControllerKind(EFI_PCI_IO_PROTOCOL& controller);
inline constexpr uint16_t kOtherStorageController = 0x0101;

// Handler of HOOK_BEFORE_RESET.
void ClearCmosBank2Flag84();
