// The board's network switch, "NetworkStackVar". The platform's network drivers bind to every adapter when
// the devices are connected; with the switch off the board takes them off again, so that the machine has no
// network stack, no network boot and none of the stack's forms. A change holds from the next start.
#pragma once

namespace board {

bool IsNetworkStackOn();

// After the devices have been connected.
void ApplyNetworkStackSwitch();

}  // namespace board
