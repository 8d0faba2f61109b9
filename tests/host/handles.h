// Handles for the devices that a test attaches, and taking protocols away.
#pragma once

#include "platform/support/device_path.h"

namespace host {

EFI_HANDLE NewDeviceHandle(const DevicePath& path);

// PciRoot(0)/Pci(slot,0), and the drives behind such a controller.
DevicePath PciPath(uint8_t slot);
DevicePath UsbPath(uint8_t port);
DevicePath SataPath(uint16_t port);

// Uninstalls every instance.
void RemoveProtocol(const EFI_GUID& protocol);

}  // namespace host
