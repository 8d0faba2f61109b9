#include "board/boot/device_connection.h"

#include <algorithm>

#include "platform/support/protocols.h"
#include "platform/uefi/pci_io.h"
#include "platform/uefi/simple_network.h"
#include "platform/uefi/usb_io.h"

namespace board {
namespace {

// Where a PCI function's subclass and base class lie in its configuration space.
constexpr uint32_t kPciSubClassOffset = 0x0A;

// A device whose bus cannot say what it is stays connected.
DeviceRole RoleOf(EFI_HANDLE handle) {
  if (auto* pci = HandleProtocol<EFI_PCI_IO_PROTOCOL>(handle)) {
    uint8_t classes[2] = {};
    if (EFI_ERROR(pci->PciRead(pci, EfiPciIoWidthUint8, kPciSubClassOffset, sizeof(classes), classes)))
      return DeviceRole::Platform;
    return RoleOfPciClass(classes[1], classes[0]);
  }
  if (auto* usb = HandleProtocol<EFI_USB_IO_PROTOCOL>(handle)) {
    EFI_USB_INTERFACE_DESCRIPTOR interface{};
    if (EFI_ERROR(usb->UsbGetInterfaceDescriptor(usb, &interface))) return DeviceRole::UsbOther;
    return RoleOfUsbClass(interface.InterfaceClass);
  }
  return DeviceRole::Platform;
}

}  // namespace

void DeviceConnection::ConnectFor(const ConnectionChoice& choice, const DevicePath& boot_path) {
  for (const EFI_HANDLE handle : LocateHandles<EFI_DEVICE_PATH_PROTOCOL>())
    Connect(handle, choice, boot_path);
}

void DeviceConnection::ConnectAll() {
  ConnectFor({.FastBoot = false}, DevicePath());
}

// Depth first, as a recursive connection goes: what a controller brings comes before the next controller,
// so that the forms of one adapter stand together. A device that the choice leaves out may still be
// connected by a later, wider pass.
void DeviceConnection::Connect(EFI_HANDLE handle, const ConnectionChoice& choice,
                               const DevicePath& boot_path) {
  if (connected_.contains(handle)) return;
  if (choice.FastBoot) {
    const DeviceRole role = RoleOf(handle);
    if (!ShouldConnect(choice, role, LiesOnBootPath(DevicePathOfHandle(handle), role, boot_path))) return;
  }
  connected_.insert(handle);
  if (!network_stack_ && HandleProtocol<EFI_SIMPLE_NETWORK_PROTOCOL>(handle) != nullptr) return;
  const std::vector<EFI_HANDLE> before = LocateHandles<EFI_DEVICE_PATH_PROTOCOL>();
  gBS->ConnectController(handle, nullptr, nullptr, false);
  for (const EFI_HANDLE added : LocateHandles<EFI_DEVICE_PATH_PROTOCOL>()) {
    if (std::ranges::find(before, added) == before.end()) Connect(added, choice, boot_path);
  }
}

void ConnectAllDevices(bool network_stack) {
  DeviceConnection(network_stack).ConnectAll();
}

}  // namespace board
