// Owners of UEFI events and of a raised task priority.
#pragma once

#include <utility>

#include "platform/support/services.h"

// Timers count in units of 100 ns.
constexpr uint64_t TimerMilliseconds(uint64_t milliseconds) {
  return milliseconds * 10'000;
}

class Event {
 public:
  Event() = default;
  Event(Event&& other) noexcept : event_(other.Release()) {}
  Event& operator=(Event&& other) noexcept {
    Close();
    event_ = other.Release();
    return *this;
  }
  ~Event() { Close(); }

  EFI_EVENT Get() const { return event_; }
  explicit operator bool() const { return event_ != nullptr; }

  // For an event that stays for the life of the image.
  EFI_EVENT Release() { return std::exchange(event_, nullptr); }

  // Closes the event held and receives a new one from a create call.
  EFI_EVENT* Out() {
    Close();
    return &event_;
  }

  void Close() {
    if (event_ != nullptr) gBS->CloseEvent(Release());
  }

  // For an event without a notify function; clears its signalled state.
  bool IsSignalled() const { return event_ != nullptr && gBS->CheckEvent(event_) == EFI_SUCCESS; }

 private:
  EFI_EVENT event_ = nullptr;
};

// `notify` may be null, for a timer that is polled or waited for.
EFI_STATUS CreateTimerEvent(Event& event, EFI_EVENT_NOTIFY notify, void* context, EFI_TIMER_DELAY type,
                            uint64_t trigger_time, EFI_TPL tpl = TPL_CALLBACK);

// Calls `notify` at TPL_CALLBACK whenever the protocol is installed from now on.
EFI_STATUS CreateProtocolNotifyEvent(Event& event, const EFI_GUID& protocol, EFI_EVENT_NOTIFY notify,
                                     void* context = nullptr, void** registration = nullptr);

// Calls `notify` at TPL_CALLBACK whenever the event group is signalled.
EFI_STATUS CreateGroupEvent(Event& event, const EFI_GUID& group, EFI_EVENT_NOTIFY notify,
                            void* context = nullptr);
EFI_STATUS SignalEventGroup(const EFI_GUID& group);

// A notify function whose context is a `volatile bool`.
void SetBooleanOnNotify(EFI_EVENT event, void* context);

class TplGuard {
 public:
  explicit TplGuard(EFI_TPL tpl) : previous_(gBS->RaiseTPL(tpl)) {}
  TplGuard(const TplGuard&) = delete;
  TplGuard& operator=(const TplGuard&) = delete;
  ~TplGuard() { gBS->RestoreTPL(previous_); }

  EFI_TPL Previous() const { return previous_; }

 private:
  EFI_TPL previous_;
};

// Drops to the lowest priority, at which all events are delivered, until the end of the scope.
class ApplicationTpl {
 public:
  ApplicationTpl() : previous_(gBS->RaiseTPL(TPL_HIGH_LEVEL)) { gBS->RestoreTPL(TPL_APPLICATION); }
  ApplicationTpl(const ApplicationTpl&) = delete;
  ApplicationTpl& operator=(const ApplicationTpl&) = delete;
  ~ApplicationTpl() { gBS->RaiseTPL(previous_); }

 private:
  EFI_TPL previous_;
};

inline EFI_TPL CurrentTpl() {
  return TplGuard(TPL_HIGH_LEVEL).Previous();
}
