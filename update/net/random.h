// Numbers that a stranger on the network must not guess: magic numbers, name-query identifiers, source ports.
// They come from the platform's generator where there is one. Otherwise from a digest of what differs from
// one start to the next (the clock, the processor's time stamp), which every draw carries on.
#pragma once

#include <cstdint>

uint32_t NET_Random();
