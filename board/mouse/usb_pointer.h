// The driver for USB mice and tablets, which feeds the mouse protocol.
#pragma once

namespace board {

void InstallUsbPointerDriver();

}  // namespace board
