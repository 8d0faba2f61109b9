#include "platform/support/event.h"

EFI_STATUS CreateTimerEvent(Event& event, EFI_EVENT_NOTIFY notify, void* context, EFI_TIMER_DELAY type,
                            uint64_t trigger_time, EFI_TPL tpl) {
  const uint32_t kind = notify != nullptr ? EVT_TIMER | EVT_NOTIFY_SIGNAL : EVT_TIMER;
  EFI_STATUS status = gBS->CreateEvent(kind, tpl, notify, context, event.Out());
  if (EFI_ERROR(status)) return status;
  status = gBS->SetTimer(event.Get(), type, trigger_time);
  if (EFI_ERROR(status)) event.Close();
  return status;
}

EFI_STATUS CreateProtocolNotifyEvent(Event& event, const EFI_GUID& protocol, EFI_EVENT_NOTIFY notify,
                                     void* context, void** registration) {
  EFI_STATUS status = gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, notify, context, event.Out());
  if (EFI_ERROR(status)) return status;
  void* unused = nullptr;
  status =
      gBS->RegisterProtocolNotify(&protocol, event.Get(), registration != nullptr ? registration : &unused);
  if (EFI_ERROR(status)) event.Close();
  return status;
}

EFI_STATUS CreateGroupEvent(Event& event, const EFI_GUID& group, EFI_EVENT_NOTIFY notify, void* context) {
  return gBS->CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, notify, context, &group, event.Out());
}

EFI_STATUS SignalEventGroup(const EFI_GUID& group) {
  Event member;
  const EFI_STATUS status = CreateGroupEvent(member, group, [](EFI_EVENT, void*) {});
  return EFI_ERROR(status) ? status : gBS->SignalEvent(member.Get());
}

void SetBooleanOnNotify(EFI_EVENT, void* context) {
  *static_cast<volatile bool*>(context) = true;
}
