#include "board/boot/connection_choice.h"

#include <algorithm>

#include "generated/board_variables.h"
#include "platform/support/variables.h"
#include "platform/uefi/usb_descriptors.h"

namespace board {
namespace {

// PCI base classes, and the subclass of the serial-bus class that USB host controllers have.
constexpr uint8_t kPciMassStorage = 0x01;
constexpr uint8_t kPciNetwork = 0x02;
constexpr uint8_t kPciDisplay = 0x03;
constexpr uint8_t kPciBridge = 0x06;
constexpr uint8_t kPciCommunication = 0x07;
constexpr uint8_t kPciInput = 0x09;
constexpr uint8_t kPciSerialBus = 0x0C;
constexpr uint8_t kPciUsbHost = 0x03;

constexpr uint8_t kUsbHubClass = 0x09;

bool ConnectsUsb(UsbSupport usb, DeviceRole role) {
  switch (role) {
    case DeviceRole::UsbHost:
    case DeviceRole::UsbHub:
    case DeviceRole::UsbInput:
      return usb != UsbSupport::Disabled;
    case DeviceRole::UsbOther:
      return usb == UsbSupport::Full;
    default:
      return false;
  }
}

bool IsShortPath(const DevicePath& path) {
  const auto nodes = path.Nodes();
  return !nodes.empty() && nodes.front().Type == MEDIA_DEVICE_PATH &&
         (nodes.front().SubType == MEDIA_HARDDRIVE_DP || nodes.front().SubType == MEDIA_FILEPATH_DP);
}

}  // namespace

ConnectionChoice ReadConnectionChoice() {
  const auto setup = ReadRecordVariable<SETUP_VARIABLE>();
  if (!setup) return {};
  const auto usb = setup->FastBootUsb == FastBootUsbOption::Full       ? UsbSupport::Full
                   : setup->FastBootUsb == FastBootUsbOption::Disabled ? UsbSupport::Disabled
                                                                       : UsbSupport::Partial;
  return {.FastBoot = setup->FastBoot != SwitchOption::Disabled, .Usb = usb};
}

bool ShouldConnect(const ConnectionChoice& choice, DeviceRole role, bool on_boot_path) {
  if (!choice.FastBoot || on_boot_path) return true;
  switch (role) {
    case DeviceRole::Platform:
    case DeviceRole::Bus:
    case DeviceRole::Console:
      return true;
    case DeviceRole::Storage:
    case DeviceRole::Network:
    case DeviceRole::Peripheral:
      return false;
    default:
      return ConnectsUsb(choice.Usb, role);
  }
}

DeviceRole RoleOfPciClass(uint8_t base_class, uint8_t sub_class) {
  switch (base_class) {
    case kPciMassStorage:
      return DeviceRole::Storage;
    case kPciNetwork:
      return DeviceRole::Network;
    case kPciDisplay:
    case kPciCommunication:
    case kPciInput:
      return DeviceRole::Console;
    case kPciBridge:
      return DeviceRole::Bus;
    case kPciSerialBus:
      return sub_class == kPciUsbHost ? DeviceRole::UsbHost : DeviceRole::Peripheral;
    default:
      return DeviceRole::Peripheral;
  }
}

DeviceRole RoleOfUsbClass(uint8_t interface_class) {
  if (interface_class == kUsbHubClass) return DeviceRole::UsbHub;
  return interface_class == USB_CLASS_HID ? DeviceRole::UsbInput : DeviceRole::UsbOther;
}

bool LiesOnBootPath(ByteSpan device_path, DeviceRole role, const DevicePath& boot_path) {
  if (IsShortPath(boot_path)) return role == DeviceRole::Storage;
  const std::vector<DevicePathNode> device = DevicePathNodes(device_path);
  const std::vector<DevicePathNode> target = boot_path.Nodes();
  if (device.empty() || device.size() > target.size()) return false;
  return std::equal(
      device.begin(), device.end(), target.begin(),
      [](const DevicePathNode& a, const DevicePathNode& b) { return SameBytes(a.Bytes, b.Bytes); });
}

}  // namespace board
