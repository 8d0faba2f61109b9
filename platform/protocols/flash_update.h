// Firmware updates. Every image carries the driver that checks and writes it, which installs this protocol.
#pragma once

#include "platform/uefi/capsule.h"

inline constexpr EFI_GUID gFwCapsuleGuid = "4A3CA68B-7723-48FB-803D-578CC1FEC44D"_guid;

// The firmware file of the updater: its PE image, and a raw section with the signature of that image.
inline constexpr EFI_GUID gFlashUpdaterFileGuid = "97AF1D95-203C-42DE-8D6B-D13EB7E5A55A"_guid;

// With which a ".CAP" file may begin. CapsuleImageSize is the size of the whole file.
struct [[gnu::packed]] FIRMWARE_CAPSULE_HEADER {
  EFI_CAPSULE_HEADER Capsule;
  uint16_t VolumeOffset;
};
static_assert(sizeof(FIRMWARE_CAPSULE_HEADER) == 30);

// A capsule in the hand-off blocks may be wrapped in a header of the GUID that this variable holds.
struct UPDATE_CAPSULE_GUID_VARIABLE {
  static constexpr const char16_t* kName = u"FwUpdCapGuid";
  static constexpr EFI_GUID kGuid = "8E99C26B-2C18-44CE-9F89-1D934857CEA2"_guid;

  EFI_GUID Value = "5BF2C1B1-4D0B-5B87-A547-61E6348E69B0"_guid;
};

// The texts describe the image that was checked last, and before that the running firmware.
struct [[gnu::packed]] FLASH_UPDATE_INFO {
  uint8_t Reserved0[0x19];
  const char* VersionPart1;
  const char* VersionPart2;
  uint8_t Reserved1[8];
  const char* Date;
  uint8_t Reserved2[4];
  uint32_t* Options;
  // Not zero after a successful check; counts down to zero while the image is written.
  uint32_t* RemainingCount;
  const char* Model;
  const char* ErrorText;
};
static_assert(offsetof(FLASH_UPDATE_INFO, Date) == 0x31 && offsetof(FLASH_UPDATE_INFO, Options) == 0x3D);
static_assert(offsetof(FLASH_UPDATE_INFO, ErrorText) == 0x55);

// Both operations return 0 on success.
struct FLASH_UPDATE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "87D4C966-0B3D-486B-8D53-E5D1C9D82E40"_guid;

  uint64_t Reserved;
  FLASH_UPDATE_INFO* Info;
  uint32_t (*FlashImage)(const void* Image, void (*Progress)(), size_t Granularity);
  uint32_t (*CheckImage)(const void* Image, void (*Progress)(), size_t Granularity);
};
