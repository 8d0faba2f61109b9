// Finding the device behind a short-form boot path, which names a partition or a USB device by what it is
// and not by where it is plugged in.
#pragma once

#include "platform/support/device_path.h"

// For a path that starts at a partition: the same with the way to that partition in front.
std::optional<DevicePath> ExpandHardDriveDevicePath(const DevicePath& path);

// For a path that starts with a USB identity or class: a file system on such a device from which the
// removable-media boot file loads. Null when there is none.
EFI_HANDLE FindUsbBootDevice(const DevicePath& path);
