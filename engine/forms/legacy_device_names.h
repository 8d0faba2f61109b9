// Where a legacy boot device is attached, in words.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/uefi/legacy_bios.h"

// Drives count from 1, two to an entry of `drives`. Nothing when the device's path does not tell.
std::optional<std::u16string> GetLegacyDevicePathDescription(EFI_HANDLE device, size_t drive_number,
                                                             std::span<const HDD_INFO> drives);
