// The board's reset code. Whatever goes wrong in it halts the machine with a message.
#pragma once

namespace board {

// Reads the firmware volume of the flash's active slot, or of the other when that one is damaged, and has
// the platform dispatch its drivers.
void DispatchFirmware();

// Runs the boot manager among them.
[[noreturn]] void RunFirmware();

}  // namespace board
