#include <gmock/gmock.h>

#include "generated/board_variables.h"
#include "platform/hardware/hardware.h"
#include "platform/support/disks.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/pci_io.h"
#include "post/boot/boot_options.h"
#include "post/boot/device_names.h"
#include "post/health/device_path_text.h"
#include "tests/host/drive_devices.h"
#include "tests/host/drives.h"
#include "tests/host/handles.h"
#include "tests/host/machine.h"
#include "tests/host/variables.h"
#include "tests/support/boot_targets.h"
#include "tests/support/reference_board.h"

namespace {

using namespace testing;

DevicePath PciNode(uint8_t device, uint8_t function) {
  return AppendDevicePathNode({}, HARDWARE_DEVICE_PATH, HW_PCI_DP,
                              ByteWriter().Write(function).Write(device).View());
}

DevicePath SataNode(const DevicePath& controller, uint16_t port) {
  return AppendDevicePathNode(controller.Bytes(), MESSAGING_DEVICE_PATH, MSG_SATA_DP,
                              ByteWriter().Write(port).Fill(4).View());
}

struct PortCase {
  uint8_t Function;
  uint32_t ControllerId;
  uint16_t Channel;
  uint8_t Pins;
  std::u16string Name;
  // A controller in IDE mode puts the drive behind an ATAPI node, by channel and device.
  uint8_t Bus = MSG_SATA_DP;
  uint8_t Device = 0;
};

DevicePath DiskNode(const DevicePath& controller, const PortCase& disk) {
  if (disk.Bus != MSG_ATAPI_DP) return SataNode(controller, disk.Channel);
  return AppendDevicePathNode(controller.Bytes(), MESSAGING_DEVICE_PATH, MSG_ATAPI_DP,
                              ByteWriter().Write(uint8_t(disk.Channel)).Write(disk.Device).Fill(2).View());
}

class PortLabelTest : public TestWithParam<PortCase> {};

TEST_P(PortLabelTest, NamesTheConnector) {
  StartDriver();
  for (const uint64_t pin : {0xFED81576, 0xFED8161A, 0xFED816D2})
    hardware::WriteMemory8(pin, GetParam().Pins);
  static EFI_PCI_IO_PROTOCOL pci{
      .PciRead = [](EFI_PCI_IO_PROTOCOL*, EFI_PCI_IO_PROTOCOL_WIDTH, uint32_t, size_t, void* id) {
        *static_cast<uint32_t*>(id) = GetParam().ControllerId;
        return EFI_SUCCESS;
      }};
  const DevicePath controller = PciNode(0, GetParam().Function);
  EFI_HANDLE controller_handle = host::NewDeviceHandle(controller);
  InstallProtocol(controller_handle, pci);
  const host::Drive& partition = AttachPartitionedDisk(DiskNode(controller, GetParam()), 1);
  DescribeSataDrive(TrimToBlockIoParent(partition.Handle), GetParam().Channel, u"SSD   ", GetParam().Device);
  EXPECT_EQ(BuildBootDeviceNameWithPort(PartitionPath(1), u"OS"), GetParam().Name);
}

INSTANTIATE_TEST_SUITE_P(Wiring, PortLabelTest,
                         Values(PortCase{1, 0x43B81022, 2, 0, u"OS (SATA6G_5: SSD)"},
                                PortCase{1, 0x43B81022, 4, 0x80, u"OS (SATA6G_3: SSD)"},
                                PortCase{1, 0x43B81022, 4, 0, u"OS (M.2_2: SSD)"},
                                PortCase{1, 0x43B81022, 6, 0, u"OS (SATA6G_7: SSD)"},
                                PortCase{2, 0x79011022, 3, 0, u"OS (M.2_1: SSD)"},
                                PortCase{2, 0x29228086, 3, 0, u"OS (SSD)"},
                                PortCase{1, 0, 0, 0, u"OS (SATA6G_3: SSD)", MSG_ATAPI_DP, 1},
                                PortCase{5, 0, 0, 0, u"OS (SATA6G_9: SSD)", MSG_ATAPI_DP, 1},
                                PortCase{5, 0, 1, 0, u"OS (SATA6G_1: SSD)", MSG_ATAPI_DP, 1},
                                PortCase{5, 0, 2, 0, u"OS (SSD)", MSG_ATAPI_DP, 1}));

TEST(DeviceNamesTest, TheSizeIsTheWholeDisks) {
  StartDriver();
  const host::Drive& partition = AttachPartitionedDisk(host::SataPath(0), 1);
  StoreBootOption(1, {LOAD_OPTION_ACTIVE, u"Disk   ", ToVector(DevicePathOfHandle(partition.Handle)), {}});
  LoadBootOptions();
  EXPECT_EQ(FindBootOption(1)->Description, u"Disk (64MB) ");
}

// A file system straight on the disk has its driver name itself; the bus driver names the drive.
TEST(DeviceNamesTest, ADriveIsNamedByItsBusNotByItsFileSystem) {
  StartDriver();
  static EFI_COMPONENT_NAME2_PROTOCOL bus{.GetControllerName = [](EFI_COMPONENT_NAME2_PROTOCOL*, EFI_HANDLE,
                                                                  EFI_HANDLE child, const char*,
                                                                  const char16_t** name) {
    *name = u"  VEMO   SSD   ";
    return child != nullptr ? EFI_SUCCESS : EFI_UNSUPPORTED;
  }};
  static EFI_PCI_IO_PROTOCOL pci{};
  const DevicePath controller = PciNode(0x11, 0);
  EFI_HANDLE controller_handle = host::NewDeviceHandle(controller);
  InstallProtocol(controller_handle, pci);
  const host::Drive& disk = host::Drive::Attach(SataNode(controller, 0));
  EXPECT_EQ(GetDiskName(disk.Handle), u"");

  EFI_HANDLE driver = nullptr;
  InstallProtocol(driver, bus);
  void* opened = nullptr;
  for (const auto [child, how] : {std::pair{controller_handle, EFI_OPEN_PROTOCOL_BY_DRIVER},
                                  {disk.Handle, EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER}})
    gBS->OpenProtocol(controller_handle, &EFI_PCI_IO_PROTOCOL::kGuid, &opened, driver, child, how);
  DescribeSataDrive(disk.Handle, 0, u"FAT File System");
  EXPECT_EQ(GetDiskName(disk.Handle), u"VEMO SSD");
}

// The NVMe bus driver joins serial, model and namespace; the controller and a USB stick report the model.
TEST(DeviceNamesTest, NvmeAndUsbDrivesAreNamedByTheModelTheyReport) {
  StartDriver();
  const host::Drive& nvme = host::AttachNvmeDrive(3, {.Model = "QEMU NVMe Ctrl", .Serial = "VEMO0"});
  const host::Drive& silent =
      host::AttachNvmeDrive(4, {.Model = "QEMU NVMe Ctrl", .Serial = "VEMO1", .Silent = true});
  const host::Drive& stick = host::AttachUsbStick(u" QEMU  USB HARDDRIVE  ");
  const host::Drive& plain = host::AttachUsbStick(u"");

  EXPECT_EQ(GetDiskName(nvme.Handle), u"QEMU NVMe Ctrl");
  EXPECT_EQ(GetDiskName(silent.Handle), u"VEMO1-QEMU NVMe Ctrl-1");
  EXPECT_EQ(GetDiskName(stick.Handle), u"QEMU USB HARDDRIVE");
  EXPECT_EQ(GetDiskName(plain.Handle), u"");
}

TEST(DeviceNamesTest, APathAsTextStopsAtAMalformedNode) {
  ByteVector path = ToVector(SataNode(host::PciPath(0x1F), 0).Bytes());
  EXPECT_EQ(DevicePathToText(path), u"PCI(1F|0)\\DevicePath(Type 3, SubType 12)");
  path[host::PciPath(0).Bytes().size() - 2] = 0;
  EXPECT_EQ(DevicePathToText(path), u"PCI(1F|0)\\");
}

}  // namespace
