#include "engine/variables/save_and_discard.h"

#include "engine/boot_lists.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/conditions.h"
#include "engine/forms/generated_options.h"
#include "engine/forms/notices.h"
#include "engine/hooks.h"
#include "engine/library/hii_strings.h"
#include "engine/text/message_text.h"
#include "engine/text_browser/browser_state.h"
#include "engine/variables/cached_orders.h"
#include "engine/variables/defaults.h"
#include "engine/variables/driver_call.h"
#include "engine/variables/save_journal.h"
#include "engine/variables/variable_storage.h"
#include "generated/strings.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/support/scope.h"

bool gResetOnExit = false;
bool gChangesSaved = false;

namespace {

std::vector<RefusedStore> gRefusedStores;

constexpr VariableRange kWithoutDefaults[] = {{kVariableLanguage},
                                              {kVariableUserDefaults},
                                              {kVariableDriveSecurity},
                                              {kVariableDeleteBootOption, kVariableAddBootOption},
                                              {kVariableLanguageCodes},
                                              {kVariableGroupDeviceCount},
                                              {kVariableAddDriverOption, kVariableDeleteDriverOption}};

}  // namespace

void ForgetEarlierSaves() {
  gResetOnExit = gChangesSaved = gSettingsModified = false;
  gRefusedStores.clear();
}

namespace {

bool IsConfirmed(const MESSAGE_TEXT* question) {
  return question == nullptr || ShowTextMessageBox(*question, MESSAGE_BOX_YES_NO) == kButtonOkOrYes;
}

bool DoesAFormObject() {
  if (CheckNoSubmitConditions()) return true;
  const auto shown = GetTextBrowserPageIndex();
  const PAGE_INFO* page = shown ? GetPageInfo(*shown) : nullptr;
  return page != nullptr && CheckInconsistentConditions(*page);
}

EFI_STATUS WriteCachedVariable(VariableIndex index) {
  if (IsOrderVariable(index)) return WriteOrderVariable(index);
  // A copy, because the driver that is asked for the stored value may change the cache.
  const ByteVector value = GetCachedVariableCopy(index);
  return value.empty() ? EFI_SUCCESS : StoreChangedVariable(index, value);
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

EFI_STATUS WriteCachedVariables() {
  SignalProtocolEvent(SAVE_CHANGES_GROUP);
  if (const auto notice = FindVariableByVarStoreId(); notice && gResetOnExit) {
    WriteQuestionValue(*notice, 0, BytesOf(uint16_t{1}));
  }
  SaveTransaction transaction;
  EFI_STATUS status = EFI_SUCCESS;
  for (VariableIndex index = 0; index < gVariableTable.size(); ++index)
    KeepFirstError(status, WriteCachedVariable(index));
  SaveResult result = transaction.Commit();
  KeepFirstError(status, result.Status);
  gRefusedStores = std::move(result.Refused);
  // Then nothing else was written, and there is no save to tell of.
  if (!gRefusedStores.empty()) return status;
  gInitialLanguageValue = ToVector(GetVariableByIndex(kVariableLanguage));
  CallHook(HOOK_SETTINGS_SAVED);
  SignalProtocolEvent(SETUP_SAVED_GROUP);
  return status;
}

const std::vector<RefusedStore>& GetRefusedStores() {
  return gRefusedStores;
}

std::u16string JoinStoreNames(const std::vector<std::u16string>& names) {
  std::vector<std::u16string_view> distinct;
  for (const std::u16string& name : names) {
    if (std::ranges::find(distinct, name) == distinct.end()) distinct.push_back(name);
  }
  std::u16string list;
  for (const std::u16string_view name : distinct) list.append(list.empty() ? u"" : u", ").append(name);
  return list;
}

std::u16string ListRefusedForms() {
  std::vector<std::u16string> names;
  for (const RefusedStore& store : gRefusedStores) names.push_back(DescribeStore(store.Variable));
  return JoinStoreNames(names);
}

std::u16string ListUnreadableForms() {
  std::vector<std::u16string> names;
  for (VariableIndex index = 0; index < gVariableTable.size(); ++index) {
    if (gVariableTable[index].Unreadable) names.push_back(DescribeStore(index));
  }
  return JoinStoreNames(names);
}

std::u16string DescribeSaveFailure(EFI_STATUS status) {
  if (gRefusedStores.empty()) return FormatText(GetText(STR_SETTINGS_NOT_SAVED), status);
  return FormatText(GetText(STR_FORMS_REFUSED_SETTINGS), gRefusedStores.front().Status, ListRefusedForms());
}

void ReportSaveFailure(EFI_STATUS status) {
  ShowNotice(STR_SAVE_ERROR, DescribeSaveFailure(status));
}

void DropRefusedChanges() {
  for (const RefusedStore& store : std::exchange(gRefusedStores, {})) {
    VARIABLE_INFO& variable = gVariableTable[store.Variable];
    // A store that its driver will not read out started, as it does at setup entry, at its defaults.
    const Buffer stored = GetVariableByIndex(store.Variable);
    gVariableCache.Replace(store.Variable,
                           stored.empty() ? gStdDefaultsCache[store.Variable] : ByteSpan(stored));
    variable.Edited = false;
    variable.EditedBytes.clear();
  }
}

bool SaveChanges(const MESSAGE_TEXT* confirmation) {
  if (!IsConfirmed(confirmation) || DoesAFormObject()) return false;
  const EFI_STATUS status = WriteCachedVariables();
  if (EFI_ERROR(status)) ReportSaveFailure(status);
  return !EFI_ERROR(status);
}

bool SaveChangesAndReset() {
  if (!SaveChanges(&gMessageTexts[MSG_SAVE_AND_RESET])) return false;
  gChangesSaved = true;
  gResetOnExit = true;
  return true;
}

EFI_STATUS DiscardChanges(bool ask_first) {
  if (ask_first && !IsConfirmed(&gMessageTexts[MSG_LOAD_PREVIOUS_VALUES])) return EFI_ABORTED;
  RestoreDeletedOptions();
  FreeInitialVariableCache();
  LoadVariableCache();
  if (!gInitialLanguageValue.empty()) StoreChangedVariable(kVariableLanguage, gInitialLanguageValue);
  CallHook(HOOK_CHANGES_DISCARDED);
  PublishGroupDeviceCount();
  gResetOnExit = gResetOnExit && gChangesSaved;
  BroadcastBrowserAction(REASON_RETRIEVE);
  RefreshTextBrowser();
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
  RefreshTextBrowser();
}
