#include "update/net/completion.h"

EFI_STATUS WaitUntil(uint32_t seconds, const std::function<bool()>& is_done) {
  if (is_done()) return EFI_SUCCESS;
  Event limit;
  const EFI_STATUS status =
      CreateTimerEvent(limit, nullptr, nullptr, TimerRelative, TimerMilliseconds(seconds * 1000));
  if (EFI_ERROR(status)) return status;
  while (!is_done()) {
    if (limit.IsSignalled()) return EFI_TIMEOUT;
  }
  return EFI_SUCCESS;
}

EFI_STATUS Completion::Create() {
  const auto notify = [](EFI_EVENT, void* self) { static_cast<Completion*>(self)->done_ = true; };
  return gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, notify, this, event_.Out());
}
