// Connecting the board's devices before POST: every controller, or those that the start's choice keeps, with
// the drivers that manage them.
#pragma once

#include <set>

#include "board/boot/connection_choice.h"

namespace board {

// Drivers manage devices, and a device has a path: images, drivers and services are left alone, since
// asking every driver about each of them costs the platform more than connecting the hardware. Each
// controller is connected once, and the children it gets right after it. With the network stack off, an
// adapter keeps its own driver and nothing is started above its Simple Network protocol.
class DeviceConnection {
 public:
  explicit DeviceConnection(bool network_stack) : network_stack_(network_stack) {}

  // What the choice connects for a start whose first boot option has this path.
  void ConnectFor(const ConnectionChoice& choice, const DevicePath& boot_path);
  // The rest, after that.
  void ConnectAll();

 private:
  void Connect(EFI_HANDLE handle, const ConnectionChoice& choice, const DevicePath& boot_path);

  bool network_stack_;
  std::set<EFI_HANDLE> connected_;
};

void ConnectAllDevices(bool network_stack);

}  // namespace board
