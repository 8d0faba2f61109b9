// A second chance for a boot device that its driver knows how to repair.
#pragma once

#include "platform/support/device_path.h"

// Whether a driver that reports health has to do with the device.
bool IsRepairableByDriverHealth(EFI_HANDLE device);

// EFI_SUCCESS when the device is worth another try.
EFI_STATUS RepairBootDeviceDriverHealth(const DevicePath& path);
