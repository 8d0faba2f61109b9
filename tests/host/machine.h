// A UEFI machine inside the test's process. The machine is global, and each test starts on a new one: the
// test program powers it on again before each test.
//
// The firmware blocks in its own polling loops. Start() therefore gives it a thread, and the Run functions
// let it go on while the test waits; the two never run at once. A test may also call firmware code directly.
// A firmware thread that a test leaves blocked stays parked when the machine powers off, and never runs
// again. Time passes only while the firmware stalls, waits or polls, or when the test advances the clock.
#pragma once

#include <chrono>
#include <functional>

#include "platform/uefi/system_table.h"

namespace host {

using namespace std::chrono_literals;
using Duration = std::chrono::nanoseconds;

// Builds the service tables, consoles, graphics and HII, and sets gST, gBS and gRT. A later call powers the
// machine off first: every part and device forgets what it held, and the firmware thread is left behind.
void PowerOn();

// What must be forgotten at power-off, for the devices that tests attach and for fixtures that remember the
// machine's handles. Registered once, before the first test; runs before the parts power on again.
bool AtPowerOff(std::function<void()> forget);

enum class FirmwareState { NotStarted, Running, Returned, Reset, Halted };

// Runs nothing yet. May be called again once the last function has returned.
void Start(std::function<void()> firmware);
FirmwareState State();
// Waits until the thread of a firmware that has returned is gone, as a fork must, for the sanitizers would
// take the child for one that has that thread. Does nothing while the firmware has not returned.
void AwaitReturnedFirmware();

// These end early when the firmware returns, resets or halts.
void RunFor(Duration duration);
[[nodiscard]] bool RunUntil(const std::function<bool()>& condition, Duration limit = 60s);
FirmwareState RunToEnd(Duration limit = 60s);

Duration Now();

// Moves the clock and fires the timers that fall due.
void Advance(Duration duration);

// For the machine's own parts, and for devices that tests simulate:

// The firmware has nothing to do for this long: time passes, and the test may take its turn.
void Idle(Duration duration);
[[noreturn]] void EndFirmware(FirmwareState reason);

// The firmware did what real firmware would not survive.
[[noreturn]] void Violation(const char* what);

}  // namespace host
