#include "engine/forms/refresh_events.h"

#include "engine/forms/callbacks.h"
#include "engine/forms/question_values.h"
#include "engine/library/string_index.h"
#include "platform/support/event.h"

namespace {

struct RefreshEvent {
  Event Signal;
  EFI_HII_HANDLE HiiHandle;
};

std::vector<RefreshEvent> gRefreshEvents;

void OnRefreshEvent(EFI_EVENT, void* context) {
  const auto& control = *static_cast<const CONTROL_INFO*>(context);
  // Whoever signals the group may have rewritten the question's texts as well.
  MarkStringsChanged(control.HiiHandle);
  RefreshControlValue(control);
  if (!control.IsInteractive()) return;
  SaveCallbackOldValue(&control);
  CallQuestionCallback(control, REASON_CHANGING);
}

}  // namespace

void CreateRefreshEvent(const CONTROL_INFO& control) {
  const IfrOp group =
      control.Has(CONTROL_FLAG_REFRESH_ID) ? control.Opcode.FindInScope(EFI_IFR_REFRESH_ID_OP) : IfrOp();
  if (!group) return;
  // Without its event the question still works; it just does not follow by itself.
  Event event;
  if (!EFI_ERROR(CreateGroupEvent(event, group.Operand<EFI_GUID>(), OnRefreshEvent,
                                  const_cast<CONTROL_INFO*>(&control)))) {
    gRefreshEvents.push_back({std::move(event), control.HiiHandle});
  }
}

void CloseRefreshEventsOf(EFI_HII_HANDLE handle) {
  std::erase_if(gRefreshEvents, [handle](const RefreshEvent& event) { return event.HiiHandle == handle; });
}

void CloseAllRefreshEvents() {
  gRefreshEvents = std::vector<RefreshEvent>();
}
