#include "engine/variables/defaults.h"

#include "engine/data/setup_tables.h"
#include "engine/hooks.h"
#include "engine/variables/cached_orders.h"
#include "engine/variables/default_legacy_order.h"
#include "engine/variables/defaults_image.h"
#include "engine/variables/variable_storage.h"
#include "platform/support/variables.h"

VariableCache gStdDefaultsCache;
VariableCache gMfgDefaultsCache;

namespace {

void EnterDefault(VariableCache& cache, const CONTROL_INFO& control, ByteSpan value) {
  // The language's and the orders' questions do not hold what their variables hold.
  if (control.Variable == kVariableLanguage || IsOrderVariable(control.Variable)) return;
  if (control.Width != 0 && !value.empty()) cache.Write(control.Variable, control.Offset, value);
}

void EnterDefaults(const CONTROL_INFO& control) {
  EnterDefault(gStdDefaultsCache, control, control.StandardDefault);
  EnterDefault(gMfgDefaultsCache, control, control.ManufacturingDefault);
}

void ApplyNvarDefault(VariableIndex index, ByteSpan image, VariableCache& cache) {
  const VARIABLE_INFO& variable = gVariableTable[index];
  const auto found = GetNvarVariable(image, variable.Name, variable.Guid);
  if (!found || found->empty()) return;
  ByteVector value = ToVector(*found);
  if (index == kVariableEngineData) CopyBytes(value, SliceBytes(cache[index], 0, kEngineDataPasswordsSize));
  cache.Write(index, 0, value);
}

void ApplyDefaultsImage(const char16_t* name, VariableCache& cache) {
  const auto image = ReadVariable(name, kDefaultsImageGuid);
  if (!image) return;
  for (VariableIndex index = 0; index < cache.Count(); ++index) ApplyNvarDefault(index, *image, cache);
}

EFI_STATUS LoadNvarDefaults() {
  FreeDefaultsCaches();
  gStdDefaultsCache.Resize(gVariableTable.size());
  for (VariableIndex index = 0; index < gVariableTable.size(); ++index) {
    Buffer stored = GetVariableByIndex(index);
    if (stored.empty()) {
      if (const EFI_STATUS status = gStdDefaultsCache.Replace(index, AbsentStoreValue(index));
          EFI_ERROR(status))
        return status;
    } else {
      gStdDefaultsCache.Entries()[index] = std::move(stored);
    }
  }
  if (const EFI_STATUS status = gMfgDefaultsCache.CopyFrom(gStdDefaultsCache); EFI_ERROR(status))
    return status;
  ForEachControl(EnterDefaults);
  ApplyDefaultsImage(kStdDefaultsName, gStdDefaultsCache);
  ApplyDefaultsImage(kMfgDefaultsName, gMfgDefaultsCache);
  return EFI_SUCCESS;
}

void SetDefaultOrder(VariableIndex index, ByteSpan order) {
  gStdDefaultsCache.Replace(index, order);
  gMfgDefaultsCache.Replace(index, {});
}

void LoadDefaultOrders() {
  const auto read = [](const char16_t* name, const EFI_GUID& guid) {
    return ReadVariable(name, guid).value_or(Buffer());
  };
  SetDefaultOrder(kVariableBootOrder, read(kDefaultBootOrderName, kDefaultBootOrderGuid));
  SetDefaultOrder(kVariableDriverOrder, read(kDefaultDriverOrderName, kDefaultDriverOrderGuid));
  SetDefaultOrder(kVariableLegacyDevOrder,
                  ConvertDefaultLegacyDevOrder(read(kDefaultLegacyDevOrderName, kDefaultLegacyDevOrderGuid)));
}

}  // namespace

EFI_STATUS BuildDefaultsCaches() {
  if (const EFI_STATUS status = LoadNvarDefaults(); EFI_ERROR(status)) return status;
  LoadDefaultOrders();
  CallHook(HOOK_DEFAULTS_CACHE_BUILT);
  return EFI_SUCCESS;
}

void FreeDefaultsCaches() {
  gStdDefaultsCache.Free();
  gMfgDefaultsCache.Free();
}

void FitCachesToVariableTable() {
  for (VariableCache* cache : {&gVariableCache, &gStdDefaultsCache, &gMfgDefaultsCache}) {
    if (cache->Exists()) cache->Resize(gVariableTable.size());
  }
}

void ApplyPageControlDefaults(const PAGE_INFO& page, std::span<const VariableIndex> unreadable) {
  for (const CONTROL_INFO* control : page.Controls) {
    EnterDefaults(*control);
    if (std::ranges::find(unreadable, control->Variable) != unreadable.end()) {
      EnterDefault(gVariableCache, *control, control->StandardDefault);
    }
  }
}
