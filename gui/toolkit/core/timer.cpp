/*
 * Counts started timers down in one list and calls those that reach zero. The Timer and the list
 * share each entry, so a tick can finish with one that was stopped meanwhile.
 */
#include "gui/toolkit/core/timer.h"

#include <vector>

#include "platform/support/scope.h"

struct TIMER_CALLBACK_ENTRY {
  std::function<void()> Callback;
  uint32_t Period;
  uint32_t Countdown;
  bool Active = true;
  bool Firing = false;
};

namespace {

std::vector<std::shared_ptr<TIMER_CALLBACK_ENTRY>> gEntries;

}  // namespace

Timer::~Timer() {
  Stop();
}

void Timer::Start(uint32_t period_ticks, std::function<void()> callback) {
  Stop();
  if (period_ticks == 0) return;
  entry_ = std::make_shared<TIMER_CALLBACK_ENTRY>(
      TIMER_CALLBACK_ENTRY{std::move(callback), period_ticks, period_ticks});
  gEntries.push_back(entry_);
}

void Timer::Stop() {
  if (!entry_) return;
  // A tick under way may still hold this entry in its copy, and skips it by this flag.
  entry_->Active = false;
  std::erase(gEntries, entry_);
  entry_.reset();
}

void CTimerService::OnTimer() {
  // A copy, because callbacks start and stop timers.
  for (const auto& entry : std::vector(gEntries)) {
    if (!entry->Active || entry->Firing || --entry->Countdown != 0) continue;
    // A period of 3 calls on the third tick and then counts from 3 again.
    entry->Countdown = entry->Period;
    const ScopedValue firing(entry->Firing, true);
    entry->Callback();
  }
}
