#include "engine/save_flow/save_and_discard.h"

#include "engine/boot_lists.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/conditions.h"
#include "engine/forms/generated_options.h"
#include "engine/forms/notices.h"
#include "engine/hooks.h"
#include "engine/text/message_text.h"
#include "engine/variables/cached_orders.h"
#include "engine/variables/defaults.h"
#include "engine/variables/driver_call.h"
#include "engine/variables/variable_storage.h"
#include "platform/support/protocols.h"
#include "platform/support/scope.h"

namespace {

constexpr VariableRange kWithoutDefaults[] = {{kVariableLanguage},
                                              {kVariableUserDefaults},
                                              {kVariableDriveSecurity},
                                              {kVariableDeleteBootOption, kVariableAddBootOption},
                                              {kVariableLanguageCodes},
                                              {kVariableGroupDeviceCount},
                                              {kVariableAddDriverOption, kVariableDeleteDriverOption}};

bool IsConfirmed(const MESSAGE_TEXT* question) {
  return question == nullptr || ShowTextMessageBox(*question, MESSAGE_BOX_YES_NO) == kButtonOkOrYes;
}

bool DoesAFormObject(const PAGE_INFO* shown_page) {
  if (CheckNoSubmitConditions()) return true;
  return shown_page != nullptr && CheckInconsistentConditions(*shown_page);
}

bool TakesDefault(const CONTROL_INFO& control) {
  const bool is_login_password =
      control.Variable == kVariableEngineData && control.Offset < kEngineDataPasswordsSize;
  return control.Width != 0 && !is_login_password && !control.Has(CONTROL_FLAG_DEFAULT_EXPRESSION) &&
         !IsInRanges(control.Variable, kWithoutDefaults);
}

void LoadControlDefault(const CONTROL_INFO& control, const VariableCache& defaults) {
  if (control.IsInteractive() && CallQuestionCallback(control, REASON_DEFAULT_STANDARD) != EFI_UNSUPPORTED)
    return;
  const ByteSpan value = SliceBytes(defaults[control.Variable], control.Offset, control.Width);
  if (!TakesDefault(control) || value.size() != control.Width) return;
  if (IsOrderVariable(control.Variable)) {
    gVariableCache.Replace(control.Variable, FitDefaultOrder(control.Variable, defaults[control.Variable]));
  } else {
    gVariableCache.Write(control.Variable, control.Offset, value);
  }
}

}  // namespace

bool SaveChanges(const MESSAGE_TEXT* confirmation, const PAGE_INFO* shown_page) {
  if (!IsConfirmed(confirmation) || DoesAFormObject(shown_page)) return false;
  const EFI_STATUS status = WriteCachedVariables();
  if (EFI_ERROR(status)) ReportSaveFailure(status);
  return !EFI_ERROR(status);
}

bool SaveChangesAndReset(const PAGE_INFO* shown_page) {
  if (!SaveChanges(&gMessageTexts[MSG_SAVE_AND_RESET], shown_page)) return false;
  gChangesSaved = true;
  gResetOnExit = true;
  return true;
}

EFI_STATUS DiscardChanges(bool ask_first) {
  if (ask_first && !IsConfirmed(&gMessageTexts[MSG_LOAD_PREVIOUS_VALUES])) return EFI_ABORTED;
  RestoreDeletedOptions();
  FreeInitialVariableCache();
  // The language was stored when it was chosen, and stays: it is no change to discard.
  LoadVariableCache();
  CallHook(HOOK_CHANGES_DISCARDED);
  PublishGroupDeviceCount();
  gResetOnExit = gResetOnExit && gChangesSaved;
  BroadcastBrowserAction(REASON_RETRIEVE);
  AnnounceReplacedValues();
  SignalProtocolEvent(DISCARD_CHANGES_GROUP);
  return EFI_SUCCESS;
}

bool ExitWithoutSaving() {
  if (!IsConfirmed(&gMessageTexts[MSG_EXIT_WITHOUT_SAVING])) return false;
  DiscardChanges(false);
  gChangesSaved = false;
  return true;
}

void LoadDefaults(const VariableCache& defaults, const MESSAGE_TEXT* confirmation) {
  if (!IsConfirmed(confirmation)) return;
  {
    const ScopedValue busy(gBrowserBusy, true);
    ForEachControl([&defaults](const CONTROL_INFO& control) { LoadControlDefault(control, defaults); });
    SignalProtocolEvent(LOAD_DEFAULTS_GROUP);
  }
  PublishGroupDeviceCount();
  gResetOnExit = true;
  CallHook(HOOK_DEFAULTS_LOADED);
  AnnounceReplacedValues();
}
