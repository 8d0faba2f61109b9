// Events, task priorities and timers on the test clock.
#include "tests/host/events.h"

#include "tests/host/machine.h"
#include "tests/host/parts.h"

namespace host {
namespace {

constexpr Duration kTimerUnit = 100ns;
constexpr Duration kTimerTick = 1ms;

struct EventRecord {
  uint32_t Type;
  EFI_TPL Tpl;
  EFI_EVENT_NOTIFY Notify;
  void* Context;
  std::optional<EFI_GUID> Group;
  bool Signalled = false;
  std::optional<Duration> Due;
  Duration Period{};
};

std::map<EFI_EVENT, EventRecord> gEvents;
std::vector<EFI_EVENT> gPendingNotifications;
// Numbers go on from one machine to the next, so that an event of an earlier machine is never taken for one
// of this machine's.
uintptr_t gLastEventNumber;
uintptr_t gFirstEventOfMachine = 1;
EFI_TPL gTpl = TPL_APPLICATION;
Duration gNow = 1s;

EventRecord& Find(EFI_EVENT event) {
  const auto found = gEvents.find(event);
  if (found == gEvents.end()) Violation("use of an event that is not open");
  return found->second;
}

void DispatchNotifications() {
  while (!gPendingNotifications.empty()) {
    const auto next =
        std::ranges::max_element(gPendingNotifications, {}, [](EFI_EVENT event) { return Find(event).Tpl; });
    const EFI_EVENT event = *next;
    EventRecord& record = Find(event);
    if (record.Tpl <= gTpl) return;
    gPendingNotifications.erase(next);
    if ((record.Type & EVT_NOTIFY_SIGNAL) != 0) record.Signalled = false;
    const EFI_TPL interrupted = std::exchange(gTpl, record.Tpl);
    record.Notify(event, record.Context);
    gTpl = interrupted;
  }
}

void QueueNotification(EFI_EVENT event) {
  if (std::ranges::count(gPendingNotifications, event) == 0) gPendingNotifications.push_back(event);
}

void MarkSignalled(EFI_EVENT event, EventRecord& record) {
  record.Signalled = true;
  if ((record.Type & EVT_NOTIFY_SIGNAL) != 0) QueueNotification(event);
}

EFI_TPL RaiseTpl(EFI_TPL tpl) {
  if (tpl < gTpl) Violation("RaiseTPL to a lower level");
  return std::exchange(gTpl, tpl);
}

void RestoreTpl(EFI_TPL tpl) {
  if (tpl > gTpl) Violation("RestoreTPL to a higher level");
  gTpl = tpl;
  DispatchNotifications();
}

EFI_STATUS CreateEventEx(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context,
                         const EFI_GUID* group, EFI_EVENT* event) {
  const bool notifies = (type & (EVT_NOTIFY_SIGNAL | EVT_NOTIFY_WAIT)) != 0;
  if (notifies && (notify == nullptr || tpl <= TPL_APPLICATION || tpl >= TPL_HIGH_LEVEL))
    return EFI_INVALID_PARAMETER;
  *event = reinterpret_cast<EFI_EVENT>(++gLastEventNumber);
  gEvents[*event] = {type, tpl, notify, context, group != nullptr ? std::optional(*group) : std::nullopt};
  return EFI_SUCCESS;
}

EFI_STATUS CreateEvent(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context, EFI_EVENT* event) {
  const bool at_exit = type == EVT_SIGNAL_EXIT_BOOT_SERVICES;
  return CreateEventEx(type, tpl, notify, context, at_exit ? &EFI_EVENT_GROUP_EXIT_BOOT_SERVICES : nullptr,
                       event);
}

// A driver's owner that outlived a power cycle may close what it held: that event went with its machine.
bool OfEarlierMachine(EFI_EVENT event) {
  return reinterpret_cast<uintptr_t>(event) < gFirstEventOfMachine;
}

EFI_STATUS CloseEvent(EFI_EVENT event) {
  if (event == nullptr) return EFI_INVALID_PARAMETER;
  if (OfEarlierMachine(event)) return EFI_SUCCESS;
  Find(event);
  gEvents.erase(event);
  std::erase(gPendingNotifications, event);
  ForgetProtocolNotifications(event);
  return EFI_SUCCESS;
}

EFI_STATUS SignalEvent(EFI_EVENT event) {
  if (event == nullptr) return EFI_INVALID_PARAMETER;
  const auto group = Find(event).Group;
  for (auto& [member, record] : gEvents) {
    if (member == event || (group && record.Group == group)) MarkSignalled(member, record);
  }
  DispatchNotifications();
  return EFI_SUCCESS;
}

EFI_STATUS TakeSignal(EFI_EVENT event) {
  if (event == nullptr || (Find(event).Type & EVT_NOTIFY_SIGNAL) != 0) return EFI_INVALID_PARAMETER;
  if (!Find(event).Signalled && (Find(event).Type & EVT_NOTIFY_WAIT) != 0) {
    QueueNotification(event);
    DispatchNotifications();
  }
  return std::exchange(Find(event).Signalled, false) ? EFI_SUCCESS : EFI_NOT_READY;
}

EFI_STATUS CheckEvent(EFI_EVENT event) {
  const EFI_STATUS status = TakeSignal(event);
  if (status == EFI_NOT_READY) Idle(kTimerTick);
  return status;
}

EFI_STATUS WaitForEvent(size_t count, EFI_EVENT* events, size_t* index) {
  if (gTpl != TPL_APPLICATION) return EFI_UNSUPPORTED;
  if (count == 0) return EFI_INVALID_PARAMETER;
  for (;; Idle(kTimerTick)) {
    for (*index = 0; *index < count; ++*index) {
      if (const EFI_STATUS status = TakeSignal(events[*index]); status != EFI_NOT_READY) return status;
    }
  }
}

EFI_STATUS SetTimer(EFI_EVENT event, EFI_TIMER_DELAY type, uint64_t time) {
  if (event == nullptr || (Find(event).Type & EVT_TIMER) == 0) return EFI_INVALID_PARAMETER;
  EventRecord& record = Find(event);
  const Duration delay = std::max<Duration>(kTimerUnit * time, kTimerTick);
  record.Due = type == TimerCancel ? std::nullopt : std::optional(gNow + delay);
  record.Period = type == TimerPeriodic ? delay : Duration();
  return EFI_SUCCESS;
}

}  // namespace

void InstallEventServices(EFI_BOOT_SERVICES& services) {
  gEvents.clear();
  gPendingNotifications.clear();
  gFirstEventOfMachine = gLastEventNumber + 1;
  gTpl = TPL_APPLICATION;
  gNow = 1s;
  services.RaiseTPL = RaiseTpl;
  services.RestoreTPL = RestoreTpl;
  services.CreateEvent = CreateEvent;
  services.CreateEventEx = CreateEventEx;
  services.CloseEvent = CloseEvent;
  services.SignalEvent = SignalEvent;
  services.CheckEvent = CheckEvent;
  services.WaitForEvent = WaitForEvent;
  services.SetTimer = SetTimer;
}

size_t OpenEvents() {
  return gEvents.size();
}

Duration Now() {
  return gNow;
}

void Advance(Duration duration) {
  const Duration end = gNow + duration;
  while (gNow < end) {
    gNow = std::min(end, gNow + kTimerTick);
    for (auto& [event, record] : gEvents) {
      if (!record.Due || *record.Due > gNow) continue;
      record.Due = record.Period != Duration() ? std::optional(*record.Due + record.Period) : std::nullopt;
      MarkSignalled(event, record);
    }
    DispatchNotifications();
  }
}

}  // namespace host
