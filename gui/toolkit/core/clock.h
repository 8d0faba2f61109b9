// The toolkit's clock: the time-stamp counter, calibrated against the platform's stall.
#pragma once

#include <cstdint>

// Ticks per second, measured at the first call.
uint64_t GetTscFrequency();
uint64_t TicksToMilliseconds(uint64_t ticks);
uint64_t NowInMilliseconds();
