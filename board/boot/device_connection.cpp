#include "board/boot/device_connection.h"

#include <algorithm>
#include <set>

#include "platform/support/protocols.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/simple_network.h"

namespace board {
namespace {

class DeviceConnection {
 public:
  explicit DeviceConnection(bool network_stack) : network_stack_(network_stack) {}

  // Depth first, as a recursive connection goes: what a controller brings comes before the next
  // controller, so that the forms of one adapter stand together.
  void Connect(EFI_HANDLE handle) {
    if (!connected_.insert(handle).second) return;
    if (!network_stack_ && HandleProtocol<EFI_SIMPLE_NETWORK_PROTOCOL>(handle) != nullptr) return;
    const std::vector<EFI_HANDLE> before = LocateHandles<EFI_DEVICE_PATH_PROTOCOL>();
    gBS->ConnectController(handle, nullptr, nullptr, false);
    for (const EFI_HANDLE added : LocateHandles<EFI_DEVICE_PATH_PROTOCOL>()) {
      if (std::ranges::find(before, added) == before.end()) Connect(added);
    }
  }

 private:
  bool network_stack_;
  std::set<EFI_HANDLE> connected_;
};

}  // namespace

void ConnectAllDevices(bool network_stack) {
  DeviceConnection connection(network_stack);
  for (const EFI_HANDLE handle : LocateHandles<EFI_DEVICE_PATH_PROTOCOL>()) connection.Connect(handle);
}

}  // namespace board
