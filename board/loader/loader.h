// The board's reset code. Whatever goes wrong in it halts the machine with a message.
#pragma once

namespace board {

// Reads the firmware volume from the flash and has the platform dispatch its drivers.
void DispatchFirmware();

// Runs the boot manager among them.
[[noreturn]] void RunFirmware();

}  // namespace board
