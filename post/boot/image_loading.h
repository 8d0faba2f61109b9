// Loading the image that a UEFI boot option names, with the fallbacks for when it does not load.
#pragma once

#include "platform/support/device_path.h"

// LoadImage by the boot policy. An image that the platform loads but forbids to start is unloaded again.
EFI_STATUS LoadImageForBoot(const DevicePath& path, EFI_HANDLE& image);

// Tries the path, then again after a repair of its device, then the device's removable-media boot file. Tells
// the user of each image that Secure Boot refuses.
EFI_STATUS LoadBootTarget(const DevicePath& path, EFI_HANDLE& image);
