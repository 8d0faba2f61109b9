// What kind of target a boot option's device path names.
#pragma once

#include "platform/support/device_path.h"

// A group of legacy (BBS) devices.
bool IsLegacyPath(ByteSpan path);
// The BBS_DEVICE_TYPE of that group.
std::optional<uint16_t> GetLegacyDeviceType(ByteSpan path);

// A partition named by its signature alone, wherever its disk is plugged in.
bool IsShortHardDrivePath(ByteSpan path);
// A file named without the device that holds it.
bool IsShortFilePath(ByteSpan path);

// The node that the legacy block layer puts on a disk served by an option ROM.
struct [[gnu::packed]] LEGACY_DISK_DEVICE_PATH_NODE {
  static constexpr uint8_t kSubType = 9;

  uint8_t Header[sizeof(EFI_DEVICE_PATH_PROTOCOL)];
  uint8_t Bus;
  uint8_t Device;
  uint8_t Function;
  uint64_t DriveNumber;
};
static_assert(sizeof(LEGACY_DISK_DEVICE_PATH_NODE) == 15);
