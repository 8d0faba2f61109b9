// The drives attached to one controller of the platform's SATA driver.
#pragma once

#include "platform/uefi/base.h"

// Words of the identify data. The security word has the bits of HDD_SECURITY_PROTOCOL's status.
inline constexpr size_t kIdentifySataCapabilities = 76;
inline constexpr size_t kIdentifySataFeatures = 78;
inline constexpr size_t kIdentifySecurityStatus = 128;

// A SATA feature's number, which is also its bit in the features word.
inline constexpr uint8_t kSataSettingsPreservation = 6;

struct SATA_DEVICE {
  SATA_DEVICE* Next;
  uint16_t Port;
  uint16_t IdentifyData[256];
};

struct ATA_COMMAND_BLOCK {
  uint8_t Command;
  uint8_t Features;
  uint16_t SectorCount;
  uint8_t Device;
  uint64_t Lba;
};

struct SATA_DEVICE_LIST_PROTOCOL {
  static constexpr EFI_GUID kGuid = "B2FA4764-3B6E-43D3-91DF-87D15A3E5668"_guid;

  SATA_DEVICE* FirstDevice;
  EFI_STATUS (*ExecuteNonDataCommand)(SATA_DEVICE* Device, const ATA_COMMAND_BLOCK* Command);
};
