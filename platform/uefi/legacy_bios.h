// The compatibility support module: its table of legacy boot devices (BBS), and booting them.
#pragma once

#include "platform/uefi/system_table.h"

enum BBS_DEVICE_TYPE : uint16_t {
  BBS_FLOPPY = 1,
  BBS_HARDDISK = 2,
  BBS_CDROM = 3,
  BBS_PCMCIA = 4,
  BBS_USB = 5,
  BBS_EMBED_NETWORK = 6,
  BBS_BEV_DEVICE = 0x80,
};

// Any lower priority is a place in the boot order.
inline constexpr uint16_t BBS_DO_NOT_BOOT_FROM = 0xFFFC;
inline constexpr uint16_t BBS_LOWEST_PRIORITY = 0xFFFD;
inline constexpr uint16_t BBS_UNPRIORITIZED_ENTRY = 0xFFFE;
inline constexpr uint16_t BBS_IGNORE_ENTRY = 0xFFFF;

struct [[gnu::packed]] BBS_TABLE {
  uint16_t BootPriority;
  uint32_t Bus;
  uint32_t Device;
  uint32_t Function;
  uint8_t Unused1[6];
  uint16_t DeviceType;
  uint8_t Unused2[6];
  // A real-mode pointer to ASCII text.
  uint16_t DescStringOffset;
  uint16_t DescStringSegment;
  uint8_t Unused3[20];
  uint8_t AssignedDriveNumber;
  uint8_t Unused4[8];
  // The two words left to the firmware's maker.
  EFI_HANDLE Handle;

  uint64_t DescriptionAddress() const { return uint64_t{DescStringSegment} * 16 + DescStringOffset; }
};
static_assert(sizeof(BBS_TABLE) == 69 && offsetof(BBS_TABLE, DeviceType) == 20 &&
              offsetof(BBS_TABLE, DescStringOffset) == 28 && offsetof(BBS_TABLE, AssignedDriveNumber) == 52);

// One ATA channel with its two drives.
struct [[gnu::packed]] HDD_INFO {
  uint8_t Channel[21];
  uint16_t IdentifyDrive[2][256];
};
static_assert(sizeof(HDD_INFO) == 1045);

struct EFI_LEGACY_BIOS_PROTOCOL {
  static constexpr EFI_GUID kGuid = "DB9A1E3D-45CB-4ABB-853B-E5387FDB2E2D"_guid;

  void* Int86;
  void* FarCall86;
  void* CheckPciRom;
  void* InstallPciRom;
  // Boots by the table's priorities and returns only on failure. `BootOption` is a BBS path or null.
  EFI_STATUS (*LegacyBoot)(EFI_LEGACY_BIOS_PROTOCOL* This, const EFI_DEVICE_PATH_PROTOCOL* BootOption,
                           uint32_t LoadOptionsSize, void* LoadOptions);
  void* UpdateKeyboardLedStatus;
  EFI_STATUS (*GetBbsInfo)(EFI_LEGACY_BIOS_PROTOCOL* This, uint16_t* HddCount, HDD_INFO** HddInfo,
                           uint16_t* BbsCount, BBS_TABLE** BbsTable);
};
