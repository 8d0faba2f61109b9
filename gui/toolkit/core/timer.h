// Periodic callbacks from the event loop, in ticks of 100 ms.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

// One entry of the timer service, given up when this object dies. The callback may destroy the timer.
class Timer {
 public:
  Timer() = default;
  Timer(const Timer&) = delete;
  ~Timer();

  // Replaces an earlier registration.
  void Start(uint32_t period_ticks, std::function<void()> callback);
  void Stop();

 private:
  std::shared_ptr<struct TIMER_CALLBACK_ENTRY> entry_;
};

class CTimerService {
 public:
  static constexpr uint32_t kTickMs = 100;

  // One tick. An entry does not count down while its own callback runs.
  static void OnTimer();
};
