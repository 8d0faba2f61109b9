// Connecting the board's devices before POST: every controller, with the drivers that manage it.
#pragma once

namespace board {

// Drivers manage devices, and a device has a path: images, drivers and services are left alone, since
// asking every driver about each of them costs the platform more than connecting the hardware. Each
// controller is connected once, and the children it gets right after it. With the network stack off, an
// adapter keeps its own driver and nothing is started above its Simple Network protocol.
void ConnectAllDevices(bool network_stack);

}  // namespace board
