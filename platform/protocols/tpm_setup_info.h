// What the platform's TPM driver has to show in setup.
#pragma once

#include "platform/uefi/base.h"

// In PCR bank masks: SHA-1, SHA-256, SHA-384, SHA-512 and SM3, from bit 0 up.
inline constexpr size_t kPcrBankCount = 5;

struct [[gnu::packed]] TPM_SETUP_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "BB6CBEFF-E072-40D2-A6EB-BAB75BDE87E7"_guid;

  uint8_t Reserved1[3];
  uint8_t Support;
  uint8_t Enable;
  uint8_t Reserved2[3];
  uint8_t HardwarePresent;
  uint8_t PendingOperation;
  uint8_t EnabledState;
  uint8_t ActiveState;
  uint8_t OwnedState;
  uint8_t Error;
  uint8_t SupportedVersion;
  uint8_t Reserved3[4];
  uint8_t DeviceType;
  uint8_t Reserved4[3];
  uint8_t InterfaceType;
  uint32_t ActivePcrBanks;
};
static_assert(sizeof(TPM_SETUP_INFO_PROTOCOL) == 28 && offsetof(TPM_SETUP_INFO_PROTOCOL, DeviceType) == 19);

// The variable in which that driver says what the chip can do.
struct PCR_BITMAP {
  static constexpr char16_t kName[] = u"PCRBitmap";
  static constexpr EFI_GUID kGuid = "70FFF0FF-A543-45B9-8BE3-1BDB90412080"_guid;

  uint32_t SupportedBanks;
  uint32_t Reserved[4];
};
static_assert(sizeof(PCR_BITMAP) == 20);
