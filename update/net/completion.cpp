#include "update/net/completion.h"

namespace {

WaitCanceller* gWaitCanceller;

bool IsWaitCancelled() {
  return gWaitCanceller != nullptr && gWaitCanceller->HasStopped();
}

}  // namespace

EFI_STATUS Deadline::Start(uint32_t seconds) {
  passed_ = false;
  return CreateTimerEvent(limit_, nullptr, nullptr, TimerRelative, TimerMilliseconds(seconds * 1000));
}

// Checking a timer clears its signal, so the first sight of it is kept.
bool Deadline::HasPassed() {
  passed_ = passed_ || !limit_ || limit_.IsSignalled();
  return passed_;
}

EFI_STATUS WaitUntil(uint32_t seconds, const std::function<bool()>& is_done) {
  if (IsWaitCancelled()) return EFI_ABORTED;
  if (is_done()) return EFI_SUCCESS;
  Deadline deadline;
  const EFI_STATUS status = deadline.Start(seconds);
  return EFI_ERROR(status) ? status : WaitUntil(deadline, is_done);
}

EFI_STATUS WaitUntil(Deadline& deadline, const std::function<bool()>& is_done) {
  while (!is_done()) {
    if (deadline.HasPassed()) return EFI_TIMEOUT;
    if (IsWaitCancelled()) return EFI_ABORTED;
  }
  return EFI_SUCCESS;
}

WaitCanceller::WaitCanceller(std::function<bool()> wants_to_stop) : wants_to_stop_(std::move(wants_to_stop)) {
  gWaitCanceller = this;
}

WaitCanceller::~WaitCanceller() {
  gWaitCanceller = nullptr;
}

bool WaitCanceller::HasStopped() {
  stopped_ = stopped_ || wants_to_stop_();
  return stopped_;
}

EFI_STATUS Completion::Create() {
  const auto notify = [](EFI_EVENT, void* self) { static_cast<Completion*>(self)->done_ = true; };
  return gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, notify, this, event_.Out());
}
