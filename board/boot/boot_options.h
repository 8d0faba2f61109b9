// The platform's share of the Boot#### variables: one for everything bootable that is plugged in.
#pragma once

#include <optional>

#include "platform/support/device_path.h"

namespace board {

// Adds options for new devices behind the others and, when every device is connected, removes those of
// devices that have gone. Options that stay keep their numbers, their state and their places, and those of
// other makers are left alone.
void UpdateBootOptions(bool every_device_connected = true);

// The path of what the boot starts with: BootNext's option, or else the first active one of BootOrder.
// Nothing when there is none, or when that is the platform's own menu, which needs no device.
std::optional<DevicePath> FirstBootTarget();

// Whether a connected file system holds the path's file: the volume that the path leads to, or for a short
// path the partition that it names.
bool IsBootTargetConnected(const DevicePath& path);

}  // namespace board
