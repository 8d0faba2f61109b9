// Which devices a start connects before POST. With Fast Boot off, every one of them. With it on, the buses,
// the consoles and the devices on the way to the first boot option, and as much of USB as the user chose:
// all of it, only what keyboards and mice need so that the hot keys still reach setup, or nothing.
#pragma once

#include <cstdint>

#include "platform/support/device_path.h"

namespace board {

enum class DeviceRole : uint8_t {
  Platform,    // off the PCI and USB buses: root bridges, the PS/2 port, the partitions of a connected disk
  Bus,         // PCI bridges, which only lead to devices
  Console,     // displays, serial ports and input controllers
  Storage,     // mass-storage controllers
  Network,     // network adapters
  UsbHost,     // USB host controllers
  UsbHub,      // hubs, through which the others are reached
  UsbInput,    // keyboards, mice and tablets
  UsbOther,    // sticks, card readers and everything else on USB
  Peripheral,  // any other PCI function: sound, system peripherals, encryption
};

enum class UsbSupport : uint8_t { Full, Partial, Disabled };

struct ConnectionChoice {
  bool FastBoot = false;
  UsbSupport Usb = UsbSupport::Partial;
};

// From the board's settings.
ConnectionChoice ReadConnectionChoice();

// Whether the start connects a device of the role. `on_boot_path` says that the first boot option leads
// through it.
bool ShouldConnect(const ConnectionChoice& choice, DeviceRole role, bool on_boot_path);

// Of a PCI function, by its class and subclass.
DeviceRole RoleOfPciClass(uint8_t base_class, uint8_t sub_class);

// Of a USB interface, by its class.
DeviceRole RoleOfUsbClass(uint8_t interface_class);

// Whether the option's path leads through the device: the device's path begins it. A short path, which
// begins at a partition or a file and names no controller, may lie behind any mass-storage controller.
bool LiesOnBootPath(ByteSpan device_path, DeviceRole role, const DevicePath& boot_path);

}  // namespace board
