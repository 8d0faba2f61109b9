// Waiting for the network stack, always with a time limit.
#pragma once

#include <atomic>
#include <functional>

#include "platform/support/event.h"

// A time limit that several waits share. Once passed, it stays passed.
class Deadline {
 public:
  EFI_STATUS Start(uint32_t seconds);
  bool HasPassed();

 private:
  Event limit_;
  bool passed_ = false;
};

// Asks `is_done`, which may also poll the stack, until it says yes. EFI_TIMEOUT when it never does, and
// EFI_ABORTED when the user stops the wait.
EFI_STATUS WaitUntil(uint32_t seconds, const std::function<bool()>& is_done);
EFI_STATUS WaitUntil(Deadline& deadline, const std::function<bool()>& is_done);

// While one lives, every wait asks it whether the user wants to stop, and from its first yes on every wait
// ends at once. One at a time.
class WaitCanceller {
 public:
  explicit WaitCanceller(std::function<bool()> wants_to_stop);
  WaitCanceller(const WaitCanceller&) = delete;
  WaitCanceller& operator=(const WaitCanceller&) = delete;
  ~WaitCanceller();

  bool HasStopped();

 private:
  std::function<bool()> wants_to_stop_;
  bool stopped_ = false;
};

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
    return WaitUntil(seconds, PollingUntilDone(polled));
  }
  template <typename Protocol>
  EFI_STATUS Wait(Deadline& deadline, Protocol* polled) const {
    return WaitUntil(deadline, PollingUntilDone(polled));
  }

 private:
  template <typename Protocol>
  std::function<bool()> PollingUntilDone(Protocol* polled) const {
    return [this, polled] {
      if (!IsDone()) polled->Poll(polled);
      return IsDone();
    };
  }

  Event event_;
  std::atomic<bool> done_ = false;
};
