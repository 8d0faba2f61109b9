#include "gui/toolkit/core/clock.h"

#include <algorithm>

#include "platform/hardware/hardware.h"
#include "platform/support/services.h"

namespace {

constexpr uint64_t kMillisecondsPerSecond = 1000;

// Whatever interrupts a stall makes it look longer, so the shortest of a few counts.
uint64_t MeasureTicksPerMillisecond() {
  constexpr size_t kStallMicroseconds = 1000;
  constexpr int kTries = 5;
  uint64_t shortest = UINT64_MAX;
  for (int i = 0; i < kTries; ++i) {
    const uint64_t start = hardware::ReadTimeStamp();
    gBS->Stall(kStallMicroseconds);
    shortest = std::min(shortest, hardware::ReadTimeStamp() - start);
  }
  return std::max<uint64_t>(shortest, 1);
}

}  // namespace

uint64_t GetTscFrequency() {
  static const uint64_t frequency = MeasureTicksPerMillisecond() * kMillisecondsPerSecond;
  return frequency;
}

uint64_t TicksToMilliseconds(uint64_t ticks) {
  return ticks / (GetTscFrequency() / kMillisecondsPerSecond);
}

uint64_t NowInMilliseconds() {
  return TicksToMilliseconds(hardware::ReadTimeStamp());
}
