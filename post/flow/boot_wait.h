// The time-out before the boot, during which the user may press a hot key.
#pragma once

#include <cstdint>

// In tenths of a second.
using BootTimeout = uint16_t;
inline constexpr BootTimeout kNoWait = 0;
inline constexpr BootTimeout kWaitForever = 0xFFFF;

// Stores the default when the variable is missing.
BootTimeout ReadBootTimeout();

// Waits for the keys, resting between them, until the time is up or one of them has made a request.
void WaitForRequest(BootTimeout timeout);

// The short path does not wait, but gives a key that is already held down a second to arrive.
void CatchKeyOnShortPath();
