#include "engine/forms/callbacks.h"

#include "engine/forms/callback_value.h"
#include "engine/forms/driver_values.h"
#include "engine/forms/dynamic_formsets.h"
#include "engine/forms/form_changes.h"
#include "engine/forms/notices.h"
#include "engine/forms/question_values.h"
#include "engine/front_end.h"
#include "engine/ifr/ifr_fields.h"
#include "engine/library/hii_strings.h"
#include "engine/library/string_index.h"
#include "engine/variables/driver_call.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_storage.h"
#include "platform/support/scope.h"
#include "platform/uefi/hii_config_routing.h"

namespace {

// A value that waits for the next callback of its question. It may be a password.
class SavedValue {
 public:
  void Keep(const CONTROL_INFO& question, ByteVector value) {
    Drop();
    owner_ = {question.HiiHandle, question.QuestionId};
    value_ = std::move(value);
  }

  // A refresh event may call another question's driver between an edit and its callback.
  std::optional<ByteVector> TakeFor(const CONTROL_INFO& question) {
    if (owner_ != std::pair(question.HiiHandle, question.QuestionId)) return std::nullopt;
    return std::exchange(value_, std::nullopt);
  }

  void Drop() {
    if (value_) WipeBytes(*value_);
    value_.reset();
  }

 private:
  std::pair<EFI_HII_HANDLE, EFI_QUESTION_ID> owner_;
  std::optional<ByteVector> value_;
};

SavedValue gCallbackOldValue;
SavedValue gCallbackNewValue;
EFI_BROWSER_ACTION_REQUEST gLastActionRequest = EFI_BROWSER_ACTION_REQUEST_NONE;

struct Notification {
  EFI_HII_HANDLE HiiHandle;
  std::optional<VariableIndex> Variable;
  EFI_QUESTION_ID QuestionId;
  uint8_t Type;
  EFI_IFR_TYPE_VALUE* Value;
};

struct Answer {
  EFI_STATUS Status = EFI_UNSUPPORTED;
  EFI_BROWSER_ACTION_REQUEST Request = EFI_BROWSER_ACTION_REQUEST_NONE;

  bool AsksToDiscard() const {
    return Request == EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD ||
           Request == EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT;
  }
};

std::optional<EFI_BROWSER_ACTION> GetBrowserAction(QUESTION_CALLBACK_REASON reason) {
  switch (reason) {
    case REASON_CHANGING:
      return EFI_BROWSER_ACTION_CHANGING;
    case REASON_RETRIEVE:
      return EFI_BROWSER_ACTION_RETRIEVE;
    case REASON_FORM_OPEN:
      return EFI_BROWSER_ACTION_FORM_OPEN;
    case REASON_FORM_CLOSE:
      return EFI_BROWSER_ACTION_FORM_CLOSE;
    case REASON_DEFAULT_STANDARD:
      return EFI_BROWSER_ACTION_DEFAULT_STANDARD;
    case REASON_DEFAULT_MANUFACTURING:
      return EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING;
  }
  return std::nullopt;
}

// A driver that fails has asked for nothing.
Answer CallDriver(const Notification& notification, EFI_BROWSER_ACTION action) {
  auto* access = GetConfigAccess(notification.HiiHandle);
  if (access == nullptr) return {};
  const DriverCall call(notification.HiiHandle, notification.Variable);
  ForgetKeptStoreReads();
  Answer answer;
  answer.Status = access->Callback(access, action, notification.QuestionId, notification.Type,
                                   notification.Value, &answer.Request);
  // Drivers often rewrite a text of their forms in a callback.
  MarkStringsChanged(notification.HiiHandle);
  return EFI_ERROR(answer.Status) ? Answer{answer.Status} : answer;
}

bool ApplyCurrentForm() {
  const EFI_STATUS status = ApplyFormChanges(gCurrentPageId);
  if (EFI_ERROR(status)) ReportSaveFailure(status);
  return !EFI_ERROR(status);
}

void ApplyActionRequest(EFI_BROWSER_ACTION_REQUEST request) {
  const auto ask_front_end = [](void (FrontEnd::*operation)()) {
    if (gFrontEnd != nullptr) (gFrontEnd->*operation)();
  };
  switch (request) {
    case EFI_BROWSER_ACTION_REQUEST_RESET:
      return ask_front_end(&FrontEnd::ConfirmResetWithoutSaving);
    case EFI_BROWSER_ACTION_REQUEST_SUBMIT:
      return ask_front_end(&FrontEnd::ConfirmSaveAndExit);
    case EFI_BROWSER_ACTION_REQUEST_EXIT:
      return ask_front_end(&FrontEnd::ConfirmExitWithoutSaving);
    case EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT:
      if (ApplyCurrentForm()) ask_front_end(&FrontEnd::LeaveCurrentForm);
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT:
      DiscardFormChanges(gCurrentPageId);
      return ask_front_end(&FrontEnd::LeaveCurrentForm);
    case EFI_BROWSER_ACTION_REQUEST_FORM_APPLY:
      ApplyCurrentForm();
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD:
      DiscardFormChanges(gCurrentPageId);
      break;
    default:
      break;
  }
}

// A driver may keep a typed text elsewhere than in the store that it reports, as the Secure Boot form does
// its signature owner: the question goes on showing the text that its callback left.
std::optional<ByteVector> KeepText(const CONTROL_INFO* asker) {
  if (asker == nullptr || asker->Type != CONTROL_TYPE_STRING) return std::nullopt;
  return ReadControlValue(*asker);
}

// `asker` is the question whose callback answered, if any.
EFI_STATUS FollowAnswer(const Answer& answer, EFI_HII_HANDLE handle, const CONTROL_INFO* asker = nullptr) {
  if (EFI_ERROR(answer.Status)) return answer.Status;
  // What follows a request may call the driver again, and its answers of nothing do not undo the request.
  if (answer.Request != EFI_BROWSER_ACTION_REQUEST_NONE) gLastActionRequest = answer.Request;
  CommitTableChanges();
  ApplyActionRequest(answer.Request);
  // A driver that asks for an action has often changed its storage as well.
  if (answer.Request != EFI_BROWSER_ACTION_REQUEST_NONE) {
    const std::optional<ByteVector> text = KeepText(asker);
    RereadDriverValues(handle);
    if (text) WriteQuestionValueQuiet(asker->Variable, asker->Offset, *text);
  }
  return EFI_SUCCESS;
}

Notification NotificationFor(const CONTROL_INFO& question, uint8_t type, EFI_IFR_TYPE_VALUE* value) {
  return {question.HiiHandle, question.Variable, question.QuestionId, type, value};
}

EFI_STATUS SendValue(const CONTROL_INFO& question, EFI_BROWSER_ACTION action,
                     std::optional<ByteVector> old_value, std::optional<ByteVector> new_value) {
  CallbackValue value(question, std::move(new_value));
  // The driver is to see the old value in its storage and the new one in its argument.
  if (old_value) {
    WriteControlValue(question, *old_value);
    WipeBytes(*old_value);
  }
  const Notification notification = NotificationFor(question, value.Type(), value.Get());
  Answer answer = CallDriver(notification, action);
  if (question.Type == CONTROL_TYPE_REF) return FollowAnswer(answer, question.HiiHandle);

  const bool is_edit = action == EFI_BROWSER_ACTION_CHANGING;
  if (is_edit && answer.Status == EFI_UNSUPPORTED) {
    value.Revert();
    answer.Status = EFI_SUCCESS;
  }
  // Before the request is carried out, so that a form is submitted with the value that caused it.
  if ((!EFI_ERROR(answer.Status) || answer.Status == EFI_NOT_FOUND) && !answer.AsksToDiscard()) value.Store();
  const EFI_STATUS status = FollowAnswer(answer, question.HiiHandle, &question);
  if (is_edit && !EFI_ERROR(status))
    FollowAnswer(CallDriver(notification, EFI_BROWSER_ACTION_CHANGED), question.HiiHandle, &question);
  return status;
}

}  // namespace

EFI_BROWSER_ACTION_REQUEST TakeLastActionRequest() {
  return std::exchange(gLastActionRequest, EFI_BROWSER_ACTION_REQUEST_NONE);
}

bool AskedToKeepChanges(EFI_BROWSER_ACTION_REQUEST request) {
  return request == EFI_BROWSER_ACTION_REQUEST_SUBMIT ||
         request == EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT ||
         request == EFI_BROWSER_ACTION_REQUEST_FORM_APPLY;
}

void SaveCallbackOldValue(const CONTROL_INFO* control) {
  gCallbackOldValue.Drop();
  if (control != nullptr && control->IsInteractive())
    gCallbackOldValue.Keep(*control, ReadControlValue(*control));
}

void SaveCallbackNewValue(const CONTROL_INFO& control, ByteSpan value) {
  gCallbackNewValue.Drop();
  if (control.IsInteractive()) gCallbackNewValue.Keep(control, FitBytes(value, control.Width));
}

EFI_STATUS CallQuestionCallback(const CONTROL_INFO& control, QUESTION_CALLBACK_REASON reason) {
  const auto action = GetBrowserAction(reason);
  if (!action) return EFI_UNSUPPORTED;
  if (control.HiiHandle == OwnStringsHandle() || !IsQuestion(control.Opcode)) return EFI_SUCCESS;
  // A request may make the front end rebuild its rows, and `control` may be one of them.
  const CONTROL_INFO question = control;
  if (reason == REASON_FORM_OPEN) {
    EFI_IFR_TYPE_VALUE nothing{};
    return FollowAnswer(CallDriver(NotificationFor(question, EFI_IFR_TYPE_UNDEFINED, &nothing), *action),
                        question.HiiHandle);
  }
  return SendValue(question, *action, gCallbackOldValue.TakeFor(question),
                   gCallbackNewValue.TakeFor(question));
}

EFI_STATUS CallActionQuestionCallback(const CONTROL_INFO& control) {
  EFI_IFR_TYPE_VALUE value{};
  value.String = GetQuestionPrompt(control.Opcode);
  return FollowAnswer(
      CallDriver(NotificationFor(control, EFI_IFR_TYPE_OTHER, &value), EFI_BROWSER_ACTION_CHANGING),
      control.HiiHandle);
}

void BroadcastBrowserAction(QUESTION_CALLBACK_REASON reason) {
  const ScopedValue busy(gBrowserBusy, true);
  gCallbackOldValue.Drop();
  gCallbackNewValue.Drop();
  ForEachControl([reason](const CONTROL_INFO& control) {
    if (control.IsInteractive()) CallQuestionCallback(control, reason);
  });
}

EFI_STATUS SendQuestionChanged(EFI_HII_HANDLE handle, EFI_QUESTION_ID question_id, uint64_t number) {
  if (GetConfigAccess(handle) == nullptr) return EFI_UNSUPPORTED;
  EFI_IFR_TYPE_VALUE value{};
  value.U64 = number;
  CallDriver({handle, std::nullopt, question_id, EFI_IFR_TYPE_NUM_SIZE_64, &value},
             EFI_BROWSER_ACTION_CHANGED);
  return CommitTableChanges();
}

EFI_STATUS RouteActionConfigString(const CONTROL_INFO& control) {
  if (!control.Opcode) return EFI_UNSUPPORTED;
  const EFI_STRING_ID id =
      control.Opcode.Is(EFI_IFR_ACTION_OP) ? control.Opcode.As<EFI_IFR_ACTION>().QuestionConfig : 0;
  const std::u16string configuration =
      id != 0 && id != kFailedStringId ? GetText(control.HiiHandle, id) : u"";
  if (configuration.empty()) return EFI_SUCCESS;
  auto* routing = LocateConfigRouting();
  if (routing == nullptr) return EFI_NOT_FOUND;
  const DriverCall call(control.HiiHandle, control.Variable);
  ForgetKeptStoreReads();
  const char16_t* progress = nullptr;
  return routing->RouteConfig(routing, configuration.c_str(), &progress);
}
