// A UEFI machine inside the test's process. Each test is a process, so the machine is global and new.
//
// The firmware blocks in its own polling loops. Start() therefore gives it a thread, and the Run functions
// let it go on while the test waits; the two never run at once. A test may also call firmware code directly.
// Time passes only while the firmware stalls, waits or polls, or when the test advances the clock.
#pragma once

#include <chrono>
#include <functional>

#include "platform/uefi/system_table.h"

namespace host {

using namespace std::chrono_literals;
using Duration = std::chrono::nanoseconds;

// Builds the service tables, consoles, graphics and HII, and sets gST, gBS and gRT. Later calls do nothing.
void PowerOn();

enum class FirmwareState { NotStarted, Running, Returned, Reset, Halted };

// Runs nothing yet. May be called again once the last function has returned.
void Start(std::function<void()> firmware);
FirmwareState State();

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
