// Runs a road of the firmware again and again, each time with one more of its pool allocations failed, as on
// a machine whose memory runs out at any point. Allocations that another driver or outside input sizes must
// be checked: the road then ends with an error to its caller, or with the driver's stop.
#pragma once

#include <functional>

#include "tests/host/machine.h"

enum class Refusal { OnlyThatOne, ThatAndEveryLater };

// Runs `road` in a process of its own for N = 1, 2, ... with the N-th pool allocation that it asks for
// failed (and every later one too, for ThatAndEveryLater), until a run asks for fewer than N. N steps by
// enough for about forty runs, or by the environment's FAILED_ALLOCATION_STRIDE (1 for the whole loop).
// FAILED_ALLOCATION_FIRST starts it later, and FAILED_ALLOCATION_TRACE shows where each failed allocation
// was asked for. A run fails the test when
// it crashes, stops the driver without its message, leaks, fails an expectation of the road, or leaves a
// non-volatile variable neither as it was nor as the road leaves it when nothing fails. Gives how many pool
// allocations the road makes.
size_t FailEachPoolAllocation(const std::function<void()>& road, Refusal refusal);

// Waits until the thread of a firmware that has returned is gone. Call it before a fork too: the sanitizers
// would take the child for one that has the ending thread, and cannot stop it for a leak check.
void AwaitEndOfReturnedFirmware();

// LeakSanitizer's check, once a returned firmware's thread is gone.
bool LeaksNothing();

// Runs a direct call on the firmware's thread, so that the driver may stop in it. Gives how it ended.
host::FirmwareState RunOnFirmware(std::function<void()> call);
