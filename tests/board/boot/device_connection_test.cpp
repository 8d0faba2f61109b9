#include <gmock/gmock.h>

#include "board/boot/device_connection.h"
#include "platform/support/protocols.h"
#include "platform/uefi/driver_binding.h"
#include "platform/uefi/simple_network.h"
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

}  // namespace
