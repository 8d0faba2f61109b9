#include "engine/variables/cache_save.h"

#include "engine/data/setup_tables.h"
#include "engine/hooks.h"
#include "engine/library/hii_strings.h"
#include "engine/variables/cached_orders.h"
#include "engine/variables/defaults.h"
#include "engine/variables/store_names.h"
#include "engine/variables/variable_storage.h"
#include "generated/strings.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"

bool gResetOnExit = false;
bool gChangesSaved = false;

namespace {

std::vector<RefusedStore> gRefusedStores;

EFI_STATUS WriteCachedVariable(VariableIndex index) {
  if (IsOrderVariable(index)) return WriteOrderVariable(index);
  // A copy, because the driver that is asked for the stored value may change the cache.
  const ByteVector value = GetCachedVariableCopy(index);
  return value.empty() ? EFI_SUCCESS : StoreChangedVariable(index, value);
}

}  // namespace

void ForgetEarlierSaves() {
  gResetOnExit = gChangesSaved = gSettingsModified = false;
  gRefusedStores.clear();
}

EFI_STATUS WriteCachedVariables() {
  SignalProtocolEvent(SAVE_CHANGES_GROUP);
  if (const auto notice = FindVariableByVarStoreId(); notice && gResetOnExit) {
    WriteQuestionValue(*notice, 0, BytesOf(uint16_t{1}));
  }
  SaveTransaction transaction;
  EFI_STATUS status = EFI_SUCCESS;
  for (VariableIndex index = 0; index < gVariableTable.size(); ++index)
    KeepFirstError(status, WriteCachedVariable(index));
  // What the handlers write records the save, such as its count: it is written with the save, under its
  // journal, or not at all.
  CallHook(HOOK_SETTINGS_SAVED);
  SaveResult result = transaction.Commit();
  KeepFirstError(status, result.Status);
  gRefusedStores = std::move(result.Refused);
  // Then nothing else was written, and there is no save to tell of.
  if (!gRefusedStores.empty()) return status;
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
