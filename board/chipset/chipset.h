// The simulated chipset behind the hardware seam. A virtual machine lacks the board's fixed addresses,
// model-specific registers and second CMOS bank, so they are plain storage here, zero until written.
// The other ports, CPUID and the time stamp are the machine's own.
#pragma once

namespace board {

void InstallChipset();

}  // namespace board
