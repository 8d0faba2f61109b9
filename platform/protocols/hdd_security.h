// ATA-style security of one drive, from the platform's disk driver, and the signals around unlocking.
#pragma once

#include "platform/uefi/base.h"

inline constexpr size_t kHddPasswordLength = 32;

enum class HddPasswordType : uint16_t { User, Master };
enum class HddBusKind : uint32_t { Other, Sata, Nvme };

inline constexpr uint16_t kHddSecuritySupported = 1 << 0;
inline constexpr uint16_t kHddSecurityEnabled = 1 << 1;
inline constexpr uint16_t kHddLocked = 1 << 2;
inline constexpr uint16_t kHddFrozen = 1 << 3;
inline constexpr uint16_t kHddAttemptsExhausted = 1 << 4;

// Extended status.
inline constexpr uint32_t kHddMasterPasswordUsable = 1 << 16;
inline constexpr uint32_t kHddUserPasswordInstalled = 1 << 17;

// A password is kHddPasswordLength bytes of ASCII, padded with zeros. The drive's model is the name that its
// driver gives to the handle.
struct HDD_SECURITY_PROTOCOL {
  static constexpr EFI_GUID kGuid = "F4F63529-281E-4040-A313-C1D6766384BE"_guid;

  EFI_STATUS (*GetStatus)(HDD_SECURITY_PROTOCOL* This, uint16_t* Status);
  EFI_STATUS (*SetPassword)(HDD_SECURITY_PROTOCOL* This, HddPasswordType Type, const char* Password,
                            uint16_t Revision);
  EFI_STATUS (*Unlock)(HDD_SECURITY_PROTOCOL* This, HddPasswordType Type, const char* Password);
  EFI_STATUS (*DisablePassword)(HDD_SECURITY_PROTOCOL* This, HddPasswordType Type, const char* Password);
  EFI_STATUS (*FreezeLock)(HDD_SECURITY_PROTOCOL* This);
  void* Reserved;
  EFI_STATUS (*GetExtendedStatus)(HDD_SECURITY_PROTOCOL* This, uint32_t* Status);

  void* Private;
  // A SATA drive also has Disk Info, which gives its port.
  HddBusKind BusKind;
  // Filled by the setup driver: where it keeps its count of drives, and the address of its table of them.
  const uint16_t* DriveCount;
  void* const* DriveTable;
};
static_assert(sizeof(HDD_SECURITY_PROTOCOL) == 88);

// The disk driver installs this when its drives are ready, and each such handle is given the second.
inline constexpr EFI_GUID HDD_SECURITY_READY_GUID = "AD77AE29-4C20-4FDD-8504-8176619B676A"_guid;
inline constexpr EFI_GUID HDD_HANDLED_GUID = "1FD29BE6-70D0-42A4-A6E7-E5D10E6AC376"_guid;
// Installed, or installed again, after each pass over the drives.
inline constexpr EFI_GUID HDD_UNLOCK_FINISHED_GUID = "6DE538E4-E391-4881-806C-C8F966FBEE35"_guid;
// Signalled around each drive's prompt.
inline constexpr EFI_GUID HDD_PROMPT_START_GUID = "8E8D584A-6E32-44BF-B96E-1D2707C4EB5C"_guid;
inline constexpr EFI_GUID HDD_PROMPT_END_GUID = "E22AF903-FD6F-4D22-94CE-F849C614C345"_guid;
