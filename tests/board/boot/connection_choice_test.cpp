#include "board/boot/connection_choice.h"

#include <gtest/gtest.h>

#include "platform/support/disks.h"
#include "tests/host/handles.h"
#include "tests/support/boot_targets.h"

namespace {

using board::ConnectionChoice;
using board::DeviceRole;
using board::UsbSupport;
using enum DeviceRole;

constexpr ConnectionChoice kFull{.FastBoot = true, .Usb = UsbSupport::Full};
constexpr ConnectionChoice kPartial{.FastBoot = true, .Usb = UsbSupport::Partial};
constexpr ConnectionChoice kNoUsb{.FastBoot = true, .Usb = UsbSupport::Disabled};

// Fast Boot off connects everything, whatever the USB setting says.
TEST(ConnectionChoice, WhatEachSettingConnects) {
  const struct {
    DeviceRole Role;
    bool OffPath[3];  // with USB Full, Partial, Disabled
  } cases[] = {
      {Platform, {true, true, true}},   {Bus, {true, true, true}},        {Console, {true, true, true}},
      {Storage, {false, false, false}}, {Network, {false, false, false}}, {Peripheral, {false, false, false}},
      {UsbHost, {true, true, false}},   {UsbHub, {true, true, false}},    {UsbInput, {true, true, false}},
      {UsbOther, {true, false, false}},
  };
  for (const auto& [role, off_path] : cases) {
    const ConnectionChoice choices[] = {kFull, kPartial, kNoUsb};
    for (size_t usb = 0; usb < std::size(choices); ++usb) {
      EXPECT_EQ(board::ShouldConnect(choices[usb], role, false), off_path[usb]) << int(role) << " " << usb;
      EXPECT_TRUE(board::ShouldConnect(choices[usb], role, true)) << int(role) << " " << usb;
      EXPECT_TRUE(board::ShouldConnect({.FastBoot = false, .Usb = choices[usb].Usb}, role, false));
    }
  }
}

TEST(ConnectionChoice, RolesFromClassCodes) {
  EXPECT_EQ(board::RoleOfPciClass(0x01, 0x06), Storage);     // SATA
  EXPECT_EQ(board::RoleOfPciClass(0x01, 0x08), Storage);     // NVMe
  EXPECT_EQ(board::RoleOfPciClass(0x0C, 0x03), UsbHost);     // xHCI
  EXPECT_EQ(board::RoleOfPciClass(0x0C, 0x05), Peripheral);  // SMBus
  EXPECT_EQ(board::RoleOfPciClass(0x06, 0x01), Bus);         // the ISA bridge to the PS/2 port
  EXPECT_EQ(board::RoleOfPciClass(0x03, 0x00), Console);
  EXPECT_EQ(board::RoleOfPciClass(0x04, 0x03), Peripheral);  // sound
  EXPECT_EQ(board::RoleOfUsbClass(0x09), UsbHub);
  EXPECT_EQ(board::RoleOfUsbClass(0x03), UsbInput);
  EXPECT_EQ(board::RoleOfUsbClass(0x08), UsbOther);
}

TEST(ConnectionChoice, WhatLiesOnTheWayToTheBootVolume) {
  const DevicePath controller = host::PciPath(3);
  const DevicePath stick = AppendDevicePath(controller.Bytes(), host::UsbPath(2).Bytes());
  const DevicePath file = CreateFileDevicePath(nullptr, kRemovableMediaBootFile);
  const DevicePath full = AppendDevicePath(stick.Bytes(), file.Bytes());
  EXPECT_TRUE(board::LiesOnBootPath(controller.Bytes(), UsbHost, full));
  EXPECT_TRUE(board::LiesOnBootPath(stick.Bytes(), UsbOther, full));
  EXPECT_FALSE(board::LiesOnBootPath(host::PciPath(4).Bytes(), UsbHost, full));
  EXPECT_FALSE(board::LiesOnBootPath(full.Bytes(), UsbOther, stick));
  EXPECT_FALSE(board::LiesOnBootPath({}, Platform, full));

  // A partition's own path names no controller: any disk may hold it.
  const DevicePath short_path = PartitionPath(7);
  EXPECT_TRUE(board::LiesOnBootPath(host::PciPath(5).Bytes(), Storage, short_path));
  EXPECT_FALSE(board::LiesOnBootPath(controller.Bytes(), UsbHost, short_path));
}

}  // namespace
