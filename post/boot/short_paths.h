// Finding the device behind a boot path that does not name a file on a device: a short form, which names a
// partition, a file or a USB device by what it is and not by where it is plugged in, or a path to a medium.
#pragma once

#include "platform/support/device_path.h"

// For a path that starts at a partition: the same with the way to that partition in front.
std::optional<DevicePath> ExpandHardDriveDevicePath(const DevicePath& path);

// For a path that starts with a file: the same file on each file system, in the platform's order.
std::vector<DevicePath> ExpandFileDevicePath(const DevicePath& path);

// The file systems of the medium that the whole path names: the medium's own, or those of its partitions,
// the EFI system partitions first.
std::vector<EFI_HANDLE> FindMediumVolumes(const DevicePath& path);

// For a path that starts with a USB identity or class: a file system on such a device from which the
// removable-media boot file loads. Null when there is none.
EFI_HANDLE FindUsbBootDevice(const DevicePath& path);
