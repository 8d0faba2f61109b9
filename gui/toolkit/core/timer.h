// Periodic callbacks from the event loop, in ticks of 100 ms.
#pragma once

#include <cstdint>
#include <functional>

// One entry of the timer service, given up when this object dies. The callback may destroy the timer.
class Timer {
 public:
  Timer() = default;
  Timer(const Timer&) = delete;
  ~Timer();

  // Replaces an earlier registration.
  void Start(uint32_t period_ticks, std::function<void()> callback);
  void Stop();
};
