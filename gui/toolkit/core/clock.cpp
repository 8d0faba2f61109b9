#include "gui/toolkit/core/clock.h"

#include <algorithm>

#include "platform/hardware/hardware.h"
#include "platform/support/services.h"

namespace {

constexpr uint64_t kMillisecondsPerSecond = 1000;
constexpr uint64_t kMicrosecondsPerSecond = 1000000;

// Whatever interrupts a stall makes it look longer, so the shortest of a few counts. Setup waits for this
// as it opens, so the stalls are short: the platform's stall is good to a microsecond or better, and a
// fifth of a millisecond still counts the ticks of a second to within a fraction of a percent.
uint64_t MeasureTicksPerSecond() {
  constexpr size_t kStallMicroseconds = 200;
  constexpr int kTries = 3;
  uint64_t shortest = UINT64_MAX;
  for (int i = 0; i < kTries; ++i) {
    // Reading the counter takes a moment of its own, which would count a short stall long: a reading just
    // before the start measures it.
    const uint64_t before = hardware::ReadTimeStamp();
    const uint64_t start = hardware::ReadTimeStamp();
    gBS->Stall(kStallMicroseconds);
    const uint64_t stalled = hardware::ReadTimeStamp() - start;
    shortest = std::min(shortest, stalled - std::min(stalled, start - before));
  }
  return std::max<uint64_t>(shortest * (kMicrosecondsPerSecond / kStallMicroseconds), kMillisecondsPerSecond);
}

}  // namespace

uint64_t GetTscFrequency() {
  static const uint64_t frequency = MeasureTicksPerSecond();
  return frequency;
}

uint64_t TicksToMilliseconds(uint64_t ticks) {
  return ticks / (GetTscFrequency() / kMillisecondsPerSecond);
}

uint64_t NowInMilliseconds() {
  return TicksToMilliseconds(hardware::ReadTimeStamp());
}
