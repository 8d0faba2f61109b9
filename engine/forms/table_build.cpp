#include "engine/forms/table_build.h"

#include "engine/data/setup_data.h"
#include "engine/forms/build_time_pages.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/dynamic_formsets.h"
#include "engine/forms/form_links.h"
#include "engine/forms/formset_parser.h"
#include "engine/forms/refresh_events.h"
#include "engine/library/string_index.h"
#include "engine/variables/defaults.h"
#include "engine/variables/variable_storage.h"
#include "platform/support/scope.h"

namespace {

constexpr EFI_GUID kMainFormset = "7B59104A-C00D-4158-87FF-F04D6396A915"_guid;

constexpr ROOT_PAGE_ENTRY kMainPages[] = {
    {kMainFormset, 10003},  // favourites
    {kMainFormset, 10004},  // main
    {kMainFormset, 10009},  // tuning
    {kMainFormset, 10010},  // advanced
    {kMainFormset, 10013},  // monitor
    {kMainFormset, 10015},  // boot
    {kMainFormset, 10017},  // tools
    {kMainFormset, 10018},  // exit
};

// Whatever the setup data lacks, other drivers' forms and stores must not land on places that have a role.
void ReserveFixedPlaces() {
  if (gPageTable.empty()) gPageTable.emplace_back();
  if (gVariableTable.size() < kFixedVariableCount) {
    gVariableTable.resize(kFixedVariableCount,
                          {.Flags = VARIABLE_FLAG_CACHE_ONLY | VARIABLE_FLAG_NEVER_WRITTEN});
  }
}

EFI_STATUS CompleteEngineData() {
  if (GetVariableByIndex(kVariableEngineData).size() >= kEngineDataSize) return EFI_SUCCESS;
  const ByteVector value = FitBytes(gVariableCache[kVariableEngineData], kEngineDataSize);
  const EFI_STATUS status = SetVariableByIndex(kVariableEngineData, value);
  gStdDefaultsCache.Replace(kVariableEngineData, value);
  gMfgDefaultsCache.Replace(kVariableEngineData, value);
  return status;
}

}  // namespace

const std::span<const ROOT_PAGE_ENTRY> gRootPageTable = kMainPages;

bool ROOT_PAGE_ENTRY::Matches(const PAGE_INFO& page) const {
  return page.FormId == FormId && GetFormsetGuid(page) == FormsetGuid &&
         (HiiHandle == nullptr || HiiHandle == page.HiiHandle);
}

EFI_STATUS BuildSetupTables() {
  FreeSetupTables();
  EFI_STATUS status = RegisterPackageNotifications();
  if (!EFI_ERROR(status)) status = GatherFormsets();
  if (EFI_ERROR(status)) {
    FreeSetupTables();
    return status;
  }
  ReserveFixedPlaces();
  AdoptBuildTimePages();
  for (FORMSET_INFO& formset : gFormsetList) {
    if (!formset.Parsed) formset.Counted = !EFI_ERROR(ParseFormset(formset));
  }
  ResolveRefTargets();
  FitCachesToVariableTable();
  PublishDynamicPageCount();
  return EFI_SUCCESS;
}

void FreeSetupTables() {
  UnregisterPackageNotifications();
  CloseAllRefreshEvents();
  gFormsetList.clear();
  ForgetFormsStringIndexes();
  ResetTablesToSetupData();
  // The next build may give the other places to different variables.
  FitCachesToVariableTable();
  FreeInitialVariableCache();
}

EFI_STATUS ReloadSetupData() {
  const ScopeExit free_snapshot(FreeInitialVariableCache);
  if (const EFI_STATUS status = BuildSetupTables(); EFI_ERROR(status)) return status;
  BroadcastBrowserAction(REASON_FORM_OPEN);
  {
    // Both read every store, and only a hook or a driver between them could change one.
    const StoreReadsKept reads;
    if (const EFI_STATUS status = BuildDefaultsCaches(); EFI_ERROR(status)) return status;
    if (const EFI_STATUS status = LoadVariableCache(&gStdDefaultsCache); EFI_ERROR(status)) return status;
  }
  BroadcastBrowserAction(REASON_RETRIEVE);
  return CompleteEngineData();
}
