// The platform's share of the Boot#### variables: one for everything bootable that is plugged in.
#pragma once

namespace board {

// Adds options for new devices behind the others and removes those of devices that have gone. Options that
// stay keep their numbers, their state and their places, and those of other makers are left alone.
void UpdateBootOptions();

}  // namespace board
