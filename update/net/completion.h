// Waiting for the network stack, always with a time limit.
#pragma once

#include <atomic>
#include <functional>

#include "platform/support/event.h"

// Asks `is_done`, which may also poll the stack, until it says yes. EFI_TIMEOUT when it never does.
EFI_STATUS WaitUntil(uint32_t seconds, const std::function<bool()>& is_done);

// The event of a completion token, and the flag that it sets. It must not move once created.
class Completion {
 public:
  EFI_STATUS Create();
  bool IsDone() const { return done_; }

  // Clears the flag, and gives the event for the token of a new request.
  EFI_EVENT Arm() {
    done_ = false;
    return event_.Get();
  }

  template <typename Protocol>
  EFI_STATUS Wait(uint32_t seconds, Protocol* polled) const {
    return WaitUntil(seconds, [&] {
      if (!IsDone()) polled->Poll(polled);
      return IsDone();
    });
  }

 private:
  Event event_;
  std::atomic<bool> done_ = false;
};
