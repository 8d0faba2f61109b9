#include "update/net/completion.h"

namespace {

WaitCanceller* gWaitCanceller;

bool IsWaitCancelled() {
  return gWaitCanceller != nullptr && gWaitCanceller->HasStopped();
}

}  // namespace

EFI_STATUS WaitUntil(uint32_t seconds, const std::function<bool()>& is_done) {
  if (IsWaitCancelled()) return EFI_ABORTED;
  if (is_done()) return EFI_SUCCESS;
  Event limit;
  const EFI_STATUS status =
      CreateTimerEvent(limit, nullptr, nullptr, TimerRelative, TimerMilliseconds(seconds * 1000));
  if (EFI_ERROR(status)) return status;
  while (!is_done()) {
    if (limit.IsSignalled()) return EFI_TIMEOUT;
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
