/*
 * Carries what the user does on a row to the cache and the owning driver. A value widget's event
 * goes through CommitValue, which picks the way to write by control type; a chosen link goes
 * through ActivateControl. Around a driver callback the order is fixed: the old value is saved
 * first, then the cache is written, then the driver is asked. Page values are refreshed at the
 * end, because one change can alter the state or value of other rows.
 */
#include "gui/setup/forms/control_actions.h"

#include "engine/forms/callbacks.h"
#include "engine/forms/question_values.h"
#include "engine/front_end.h"
#include "engine/ifr/ifr_fields.h"
#include "engine/variables/cache_save.h"
#include "gui/setup/dialogs/change_log.h"
#include "gui/setup/dialogs/password_dialog.h"
#include "gui/setup/forms/control_values.h"
#include "gui/setup/forms/form_pages.h"
#include "gui/setup/forms/periodic_refresh.h"
#include "gui/setup/forms/special_actions.h"
#include "gui/setup/frame/display.h"
#include "gui/setup/frame/pages.h"
#include "gui/setup/frame/setup_session.h"
#include "post/boot/boot_options.h"

namespace {

// A control without a callback counts as accepted. The DriverValuesKeptAsOld object must live
// until the callback has returned, so it is a named local and not a temporary.
EFI_STATUS TellDriver(const CONTROL_INFO& control) {
  if (!control.IsInteractive()) return EFI_SUCCESS;
  const DriverValuesKeptAsOld driver_values(control.HiiHandle);
  return CallDriverOverSetup([&] { return CallQuestionCallback(control, REASON_CHANGING); });
}

// The road of every changed value. A driver that refuses has the old value put back.
EFI_STATUS WriteValue(const CONTROL_INFO& control, ByteSpan value) {
  // This has to come before the write, after which the cache holds the new value.
  SaveCallbackOldValue(&control);
  EFI_STATUS status = WriteControlValue(control, value);
  if (!EFI_ERROR(status)) status = TellDriver(control);
  // A refused value asks for no reset. The flag is only ever raised here, so putting a setting
  // back does not take the request away.
  if (!EFI_ERROR(status) && control.Has(CONTROL_FLAG_RESET_REQUIRED)) gResetOnExit = true;
  return status;
}

// The one-of's variable tells which kind of option to remove. The page is marked outdated because
// its list of options was built with the deleted one in it.
void DeleteChosenOption(const CONTROL_INFO& control, uint64_t number) {
  const auto remove = control.Variable == kVariableDeleteBootOption ? DeleteBootOption : DeleteDriverOption;
  remove(static_cast<uint16_t>(number));
  OutdateFormPage(control.PageId);
}

// The widget reports a position, which is looked up in a freshly built list; a position past its
// end is dropped. Position 2, for instance, writes the value of the third option, not the number
// 2.
void ChooseOption(const CONTROL_INFO& control, uint64_t index) {
  const std::vector<QuestionOption> options = GetQuestionOptions(control).Options;
  if (index >= options.size()) return;
  const uint64_t value = options[index].Value;
  if (EFI_ERROR(WriteValue(control, BytesOf(value)))) return;

  if (control.Variable == kVariableLanguage) FollowCachedLanguage();
  // Row 0 is what a deletion list shows at rest, so choosing it deletes nothing. A refused write
  // has already returned above, before any deletion.
  if (IsDeletionList(control) && index > 0) DeleteChosenOption(control, value);
}

// The whole time is read first and only the half that the control edits is replaced. Setting
// 14:30:00 in a time question thus leaves year, month and day as they were read.
void WriteDateOrTime(const CONTROL_INFO& control, const EFI_TIME& chosen) {
  EFI_TIME time{};
  if (EFI_ERROR(GetDateTimeValue(control, time))) return;
  if (control.Type == CONTROL_TYPE_DATE) {
    time.Year = chosen.Year;
    time.Month = chosen.Month;
    time.Day = chosen.Day;
  } else {
    time.Hour = chosen.Hour;
    time.Minute = chosen.Minute;
    time.Second = chosen.Second;
  }
  SaveCallbackOldValue(&control);
  if (EFI_ERROR(SetDateTimeValue(control, time))) return;
  // Only a date or time kept in the question's own storage is put to the driver; one kept as the
  // system's time or wake-up time has no callback here.
  if (GetDateTimeStorage(control.Opcode) == EFI_QF_STORAGE_NORMAL) TellDriver(control);
}

void CommitValue(const CONTROL_INFO& control, const ItemValue& value) {
  if (control.Type == CONTROL_TYPE_ONE_OF) {
    ChooseOption(control, value.Number());
  } else if (control.Type == CONTROL_TYPE_DATE || control.Type == CONTROL_TYPE_TIME) {
    WriteDateOrTime(control, value.Time());
  } else {
    WriteValue(control, value.Bytes());
  }
}

void FollowReference(CONTROL_INFO& control) {
  // What the driver fills in as its form opens is what the form shows before the user changes anything.
  const DriverValuesKeptAsOld driver_values(control.HiiHandle);
  // Runs before the test for a target, so a reference that leads nowhere still has its action
  // carried out.
  const bool handled = RunItemAction(control);
  if (control.TargetPageId == kNoPage) return;
  SaveCallbackOldValue(nullptr);
  if (!control.IsInteractive()) {
    // An item action that dealt with the choice takes the place of opening the page.
    if (!handled) OpenFormPage(control.TargetPageId);
    return;
  }
  const uint32_t page_before = gCurrentPageId;
  const std::u16string action = DescribeDriverAction(control);
  // Discards a request left by an earlier callback, so that the one read after the call belongs to
  // this call.
  TakeLastActionRequest();
  const EFI_STATUS status =
      CallDriverOverSetup([&] { return CallQuestionCallback(control, REASON_CHANGING); });
  // A reference that has its driver keep what the form holds is an action, such as an enrolment.
  if (!EFI_ERROR(status) && AskedToKeepChanges(TakeLastActionRequest())) NoteDriverAction(control, action);
  // The driver may have asked to leave the form.
  if (gCurrentPageId != page_before) return;
  // EFI_UNSUPPORTED is how a driver says that it does nothing for this question, so the goto
  // proceeds as usual.
  if (status == EFI_SUCCESS || status == EFI_UNSUPPORTED) {
    OpenFormPage(control.TargetPageId);
  } else {
    // A driver that keeps the user here may still have changed a list.
    RebindFormPageNodes();
  }
}

}  // namespace

void OnValueWidgetEvent(LAYOUT_NODE& node, CONTROL_EVENT& event) {
  if (const PickerState* picker = event.Get<PickerState>()) {
    // Periodic refresh stops while a picker is open and resumes when it closes.
    gPeriodicRefreshEnabled = *picker == PickerState::Closed;
    return;
  }
  if (event.Code != CONTROL_EVENT_ACTIVATE && event.Code != CONTROL_EVENT_CLOSE) return;
  // An event without a value commits nothing, but the widget is still refreshed below.
  if (const ItemValue* value = event.Get<ItemValue>(); value != nullptr && *value) {
    CommitValue(*node.Item.Control, *value);
  }
  // The widget may hold a text that was refused or cancelled, which no comparison would notice.
  node.Raise(REFRESH_VALUE);
  UpdateAllPageValues();
}

// The password dialog returns early, without the refresh at the end. Any other control that is no
// reference calls its driver directly, with no value to write.
void ActivateControl(const std::shared_ptr<CONTROL_INFO>& control) {
  if (control->Type == CONTROL_TYPE_PASSWORD) return ShowPasswordDialog(control);
  if (control->Type == CONTROL_TYPE_REF) {
    FollowReference(*control);
  } else {
    RouteActionConfigString(*control);
    SaveCallbackOldValue(nullptr);
    // Described before the callback, which may change the texts of its form.
    const std::u16string action = DescribeDriverAction(*control);
    if (!EFI_ERROR(TellDriver(*control)) && control->Type == CONTROL_TYPE_ACTION)
      NoteDriverAction(*control, action);
  }
  UpdateAllPageValues();
}
