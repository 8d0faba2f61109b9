#include <gmock/gmock.h>

#include <cstring>

#include "board/boot/device_connection.h"
#include "platform/support/protocols.h"
#include "platform/uefi/driver_binding.h"
#include "platform/uefi/pci_io.h"
#include "platform/uefi/simple_network.h"
#include "platform/uefi/usb_io.h"
#include "tests/host/handles.h"

namespace {

using namespace testing;

// Starts on every controller it is asked about, and gives the bus controller a child.
struct RecordingDriver {
  static inline std::vector<EFI_HANDLE> started;
  static inline EFI_HANDLE bus = nullptr;
  static inline EFI_HANDLE child = nullptr;

  static EFI_STATUS Supported(EFI_DRIVER_BINDING_PROTOCOL*, EFI_HANDLE controller,
                              const EFI_DEVICE_PATH_PROTOCOL*) {
    return std::ranges::find(started, controller) != started.end() ? EFI_ALREADY_STARTED : EFI_SUCCESS;
  }

  static EFI_STATUS Start(EFI_DRIVER_BINDING_PROTOCOL*, EFI_HANDLE controller,
                          const EFI_DEVICE_PATH_PROTOCOL*) {
    started.push_back(controller);
    if (controller == bus) child = host::NewDeviceHandle(host::UsbPath(1));
    return EFI_SUCCESS;
  }
};

EFI_DRIVER_BINDING_PROTOCOL gDriver{RecordingDriver::Supported, RecordingDriver::Start, nullptr, 1};
EFI_SIMPLE_NETWORK_PROTOCOL gAdapter{};
int gService;

class DeviceConnectionTest : public Test {
 protected:
  void SetUp() override {
    RecordingDriver::started.clear();
    RecordingDriver::child = nullptr;
    RecordingDriver::bus = host::NewDeviceHandle(host::PciPath(3));
    InstallProtocol(adapter_, *const_cast<EFI_DEVICE_PATH_PROTOCOL*>(adapter_path_.Get()));
    InstallProtocol(adapter_, gAdapter);
    gBS->InstallProtocolInterface(&service_, &kServiceGuid, EFI_NATIVE_INTERFACE, &gService);
    InstallProtocolOnNewHandle(gDriver);
  }

  static constexpr EFI_GUID kServiceGuid = "0B1E5C33-61D4-4F0A-9A57-2C8E7D41F960"_guid;
  const DevicePath adapter_path_ = host::PciPath(4);
  EFI_HANDLE adapter_ = nullptr;
  EFI_HANDLE service_ = nullptr;
};

// A child comes right after its controller, before the next controller, as a recursive connection has it.
TEST_F(DeviceConnectionTest, ConnectsEveryDeviceAndTheChildrenItGets) {
  board::ConnectAllDevices(true);
  const auto place = [](EFI_HANDLE handle) { return std::ranges::find(RecordingDriver::started, handle); };
  ASSERT_NE(place(adapter_), RecordingDriver::started.end());
  EXPECT_EQ(place(RecordingDriver::child), place(RecordingDriver::bus) + 1);
  EXPECT_LT(place(RecordingDriver::child), place(adapter_));
  EXPECT_THAT(RecordingDriver::started, Not(Contains(service_)));
  EXPECT_EQ(std::ranges::count(RecordingDriver::started, RecordingDriver::bus), 1);
}

TEST_F(DeviceConnectionTest, StartsNothingAboveAnAdapterWithTheNetworkStackOff) {
  board::ConnectAllDevices(false);
  EXPECT_THAT(RecordingDriver::started, Contains(RecordingDriver::child));
  EXPECT_THAT(RecordingDriver::started, Not(Contains(adapter_)));
}

// A PCI function of a class, or a USB interface of one.
template <uint8_t kBaseClass, uint8_t kSubClass>
EFI_PCI_IO_PROTOCOL gPciFunction{
    .PciRead = [](EFI_PCI_IO_PROTOCOL*, EFI_PCI_IO_PROTOCOL_WIDTH, uint32_t offset, size_t count, void* to) {
      const uint8_t header[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kSubClass, kBaseClass};
      if (offset + count > sizeof(header)) return EFI_UNSUPPORTED;
      std::memcpy(to, header + offset, count);
      return EFI_SUCCESS;
    }};

template <uint8_t kClass>
EFI_USB_IO_PROTOCOL gUsbInterface{
    .UsbGetInterfaceDescriptor = [](EFI_USB_IO_PROTOCOL*, EFI_USB_INTERFACE_DESCRIPTOR* interface) {
      *interface = {.InterfaceClass = kClass};
      return EFI_SUCCESS;
    }};

// The first option boots from a stick; USB is left to keyboards and mice, and disks are not asked.
TEST_F(DeviceConnectionTest, FastBootConnectsTheWayToTheFirstOptionAndTheRestLater) {
  const auto device = [](const DevicePath& path, auto& protocol) {
    EFI_HANDLE handle = host::NewDeviceHandle(path);
    InstallProtocol(handle, protocol);
    return handle;
  };
  const DevicePath usb_host = host::PciPath(5);
  const auto below = [&](uint8_t port) {
    return AppendDevicePath(usb_host.Bytes(), host::UsbPath(port).Bytes());
  };
  const EFI_HANDLE controller = device(usb_host, gPciFunction<0x0C, 0x03>);
  const EFI_HANDLE keyboard = device(below(1), gUsbInterface<0x03>);
  const EFI_HANDLE boot_stick = device(below(2), gUsbInterface<0x08>);
  const EFI_HANDLE other_stick = device(below(3), gUsbInterface<0x08>);
  const EFI_HANDLE disks = device(host::PciPath(6), gPciFunction<0x01, 0x06>);
  const EFI_HANDLE sound = device(host::PciPath(7), gPciFunction<0x04, 0x03>);

  board::DeviceConnection connection(true);
  connection.ConnectFor({.FastBoot = true, .Usb = board::UsbSupport::Partial}, below(2));
  EXPECT_THAT(RecordingDriver::started,
              IsSupersetOf({controller, keyboard, boot_stick, RecordingDriver::bus}));
  EXPECT_THAT(RecordingDriver::started,
              AllOf(Not(Contains(other_stick)), Not(Contains(disks)), Not(Contains(sound))));

  connection.ConnectAll();
  EXPECT_THAT(RecordingDriver::started, IsSupersetOf({other_stick, disks, sound}));
  EXPECT_EQ(std::ranges::count(RecordingDriver::started, controller), 1);
}

}  // namespace
