// Telling the user which drive a boot option means: its size, its model and the connector it is on.
#pragma once

#include <string>

#include "platform/support/device_path.h"

// " (512MB) " for a path that leads over a disk's bus to a medium.
std::optional<std::u16string> GetDeviceSizeSuffix(const DevicePath& path);
std::optional<std::u16string> GetBlockIoSizeText(const DevicePath& path);

// For an option whose path starts at a partition. Nothing when that is on no disk of this machine.
std::optional<std::u16string> BuildBootDeviceNameWithPort(const DevicePath& path,
                                                          std::u16string_view description);

// A handler of HOOK_ENTER_SETUP.
void AddPortLabelsToBootNames();
