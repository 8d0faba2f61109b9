#include "engine/variables/variable_cache.h"

#include "engine/boot_lists.h"
#include "engine/data/setup_tables.h"
#include "engine/hooks.h"
#include "engine/library/languages.h"
#include "engine/post_state.h"
#include "engine/variables/cached_orders.h"
#include "engine/variables/defaults.h"
#include "engine/variables/driver_call.h"
#include "engine/variables/save_journal.h"
#include "engine/variables/variable_storage.h"
#include "platform/support/strings.h"

VariableCache gVariableCache;
bool gSettingsModified = false;

namespace {

VariableCache gInitialVariableValues;
std::vector<VariableCacheListener*> gListeners;

// Counts, lists and other state through which the engine talks to its own forms.
constexpr VariableRange kNoSettings[] = {{kVariableDriverTable},
                                         {kVariableDeleteBootOption, kVariableGroupDeviceCount},
                                         {17, 20},
                                         {kVariableDriverOptionCount},
                                         {kVariableAddDriverOption, 30}};

EFI_STATUS TakeSnapshot() {
  VariableCache snapshot;
  snapshot.Resize(gVariableTable.size());
  for (VariableIndex index = 0; index < snapshot.Count(); ++index) {
    if (gVariableTable[index].Has(VARIABLE_FLAG_CACHE_ONLY)) continue;
    gVariableTable[index].Unreadable = false;
    snapshot.Entries()[index] = GetVariableByIndex(index);
  }
  gInitialVariableValues = std::move(snapshot);
  return gInitialVariableValues.Exists() ? EFI_SUCCESS : EFI_NOT_READY;
}

// What a variable that storage does not have starts with: its defaults, for a store of the forms.
ByteSpan GetFallbackValue(VariableIndex index, const VariableCache* source) {
  if (source != nullptr) return (*source)[index];
  const bool has_defaults = gVariableTable[index].IsPrivate() || !AbsentStoreValue(index).empty();
  return has_defaults ? gStdDefaultsCache[index] : ByteSpan();
}

// A choice of a place in an order rearranges the whole order.
void MarkUserEdit(VariableIndex index, size_t offset, size_t size) {
  VARIABLE_INFO& variable = gVariableTable[index];
  variable.Edited = true;
  if (IsOrderVariable(index)) {
    offset = 0;
    size = gVariableCache[index].size();
  }
  ByteVector& edited = variable.EditedBytes;
  if (edited.size() < offset + size) edited.resize(offset + size);
  std::fill_n(edited.begin() + static_cast<ptrdiff_t>(offset), size, uint8_t{1});
}

void ConvertLanguageToIndex(MutableByteSpan value) {
  const auto language =
      std::ranges::find(gLanguages, AsciiFromBytes(gVariableCache[kVariableLanguage]), &LANGUAGE_ENTRY::Code);
  if (language != gLanguages.end())
    CopyBytes(value, BytesFromNumber(language - gLanguages.begin(), value.size()));
}

EFI_STATUS WriteLanguage(size_t language) {
  if (language >= gLanguages.size()) return EFI_INVALID_PARAMETER;
  return gVariableCache.Replace(kVariableLanguage,
                                ByteWriter().AsciiString(gLanguages[language].Code).View());
}

}  // namespace

void AddVariableCacheListener(VariableCacheListener& listener) {
  gListeners.push_back(&listener);
}

void RemoveVariableCacheListener(VariableCacheListener& listener) {
  std::erase(gListeners, &listener);
}

void AnnounceReplacedValues() {
  for (VariableCacheListener* listener : gListeners) listener->OnValuesReplaced();
}

bool IsSettingVariable(VariableIndex index) {
  return !IsInRanges(index, kNoSettings);
}

EFI_STATUS VariableCache::CopyFrom(const VariableCache& other) {
  Resize(other.Count());
  EFI_STATUS status = EFI_SUCCESS;
  for (VariableIndex index = 0; index < Count(); ++index)
    KeepFirstError(status, Replace(index, other[index]));
  return status;
}

ByteSpan VariableCache::operator[](VariableIndex index) const {
  return index < Count() ? ByteSpan(entries_[index]) : ByteSpan();
}

MutableByteSpan VariableCache::operator[](VariableIndex index) {
  return index < Count() ? MutableByteSpan(entries_[index]) : MutableByteSpan();
}

EFI_STATUS VariableCache::Replace(VariableIndex index, ByteSpan value) {
  if (index >= Count()) return EFI_INVALID_PARAMETER;
  if (value.size() == entries_[index].size()) {
    CopyBytes(entries_[index], value);
    return EFI_SUCCESS;
  }
  auto copy = Buffer::CopyOf(value);
  if (!copy) return EFI_OUT_OF_RESOURCES;
  entries_[index] = std::move(*copy);
  return EFI_SUCCESS;
}

void VariableCache::FillFromStorage(VariableIndex index) {
  if (!entries_[index].empty()) return;
  const VARIABLE_INFO* variable = GetVariableInfo(index);
  if (variable != nullptr && variable->IsPrivate()) {
    Replace(index, ByteVector(variable->Size));
  } else {
    Replace(index, GetVariableByIndex(index));
  }
}

EFI_STATUS VariableCache::Read(VariableIndex index, size_t offset, MutableByteSpan bytes) {
  std::ranges::fill(bytes, 0);
  if (index >= Count() || bytes.empty()) return EFI_INVALID_PARAMETER;
  FillFromStorage(index);
  const ByteSpan value = (*this)[index];
  CopyBytes(bytes, SliceBytes(value, offset));
  return value.empty() ? EFI_INVALID_PARAMETER : EFI_SUCCESS;
}

EFI_STATUS VariableCache::Write(VariableIndex index, size_t offset, ByteSpan bytes) {
  if (index >= Count() || bytes.empty()) return EFI_INVALID_PARAMETER;
  FillFromStorage(index);
  VARIABLE_CACHE_ENTRY& entry = entries_[index];
  if (!entry.Resize(std::max(entry.size(), offset + bytes.size()))) return EFI_INVALID_PARAMETER;
  CopyBytes(MutableByteSpan(entry).subspan(offset), bytes);
  return EFI_SUCCESS;
}

EFI_STATUS CreateVariableCache(VariableCache& cache) {
  if (!gInitialVariableValues.Exists() || gInitialVariableValues.Count() != gVariableTable.size() ||
      gPostState <= POST_STATE_ENTERING_SETUP) {
    if (const EFI_STATUS status = TakeSnapshot(); EFI_ERROR(status)) return status;
  }
  // Formsets come and go while the snapshot holds.
  const Buffer page_count = GetVariableByIndex(kVariableDynamicPageCount);
  if (!page_count.empty()) gInitialVariableValues.Replace(kVariableDynamicPageCount, page_count);
  return cache.CopyFrom(gInitialVariableValues);
}

void FreeInitialVariableCache() {
  gInitialVariableValues.Free();
}

EFI_STATUS LoadVariableCache(const VariableCache* source) {
  if (gVariableCache.Exists()) FreeInitialVariableCache();
  VariableCache stored;
  EFI_STATUS status = CreateVariableCache(stored);
  if (EFI_ERROR(status)) return status;

  gVariableCache.Resize(stored.Count());
  for (VariableIndex index = 0; index < stored.Count(); ++index) {
    const ByteSpan value = stored[index].empty() ? GetFallbackValue(index, source) : stored[index];
    KeepFirstError(status, gVariableCache.Replace(index, value));
    MarkDisabledEntries(index, gVariableCache[index]);
    gVariableTable[index].Edited = false;
    gVariableTable[index].EditedBytes.clear();
  }
  return status;
}

void RefreshVariableCacheEntry(VariableIndex index) {
  if (!gVariableCache.Exists() && EFI_ERROR(LoadVariableCache())) return;
  const Buffer value = GetVariableByIndex(index);
  if (!value.empty()) gVariableCache.Replace(index, value);
}

EFI_STATUS SetVariableByIndex(VariableIndex index, ByteSpan value) {
  const EFI_STATUS status = WriteVariableToStorage(index, value);
  if (EFI_ERROR(status)) return status;
  if (gVariableTable[index].Has(VARIABLE_FLAG_CACHE_ONLY)) return gVariableCache.Replace(index, value);
  // The driver is given the value when the save commits, and is asked for it back then.
  if (IsDriverStoreWriteDeferred(index)) return status;
  // Storage holds the user's edits now, so the driver's later changes are no longer overruled by them.
  gVariableTable[index].EditedBytes.clear();
  RefreshVariableCacheEntry(index);
  return status;
}

EFI_STATUS StoreChangedVariable(VariableIndex index, ByteSpan value) {
  const Buffer stored = GetVariableByIndex(index);
  if (SameBytes(stored, value)) return EFI_SUCCESS;
  const EFI_STATUS status = SetVariableByIndex(index, value);
  return IsMissingStore(index, stored, status) ? EFI_SUCCESS : status;
}

ByteVector GetCachedVariableCopy(VariableIndex index) {
  return ToVector(gVariableCache[index]);
}

ByteVector ReadVariableValue(VariableIndex index) {
  return gVariableCache[index].empty() ? ToVector(GetVariableByIndex(index)) : GetCachedVariableCopy(index);
}

void RereadUneditedBytes(VariableIndex index) {
  const VARIABLE_INFO* variable = GetVariableInfo(index);
  if (variable == nullptr || variable->Has(VARIABLE_FLAG_CACHE_ONLY) || variable->Unreadable) return;
  Buffer stored = GetVariableByIndex(index);
  if (stored.empty()) return;
  MarkDisabledEntries(index, stored);
  const ByteSpan cached = gVariableCache[index];
  const ByteVector& edited = variable->EditedBytes;
  for (size_t i = 0; i < std::min({stored.size(), cached.size(), edited.size()}); ++i) {
    if (edited[i] != 0) stored.data()[i] = cached[i];
  }
  if (!SameBytes(stored, cached)) gVariableCache.Replace(index, stored);
}

EFI_STATUS ReplaceCachedVariable(VariableIndex index, ByteSpan value) {
  return gVariableCache.Replace(index, value);
}

EFI_STATUS ReadQuestionValue(VariableIndex index, size_t offset, MutableByteSpan value, bool use_defaults) {
  VariableCache& cache = use_defaults || !gVariableCache.Exists() ? gStdDefaultsCache : gVariableCache;
  const EFI_STATUS status = cache.Read(index, offset, value);
  if (index == kVariableLanguage) ConvertLanguageToIndex(value);
  return status;
}

EFI_STATUS WriteQuestionValueQuiet(VariableIndex index, size_t offset, ByteSpan value) {
  if (value.empty()) return EFI_INVALID_PARAMETER;
  const auto choice = static_cast<uint16_t>(NumberFromBytes(value));
  if (index == kVariableLanguage) return WriteLanguage(choice);
  if (index == kVariableBootOrder || index == kVariableDriverOrder) {
    const auto order = ConvertOrderValue(index, offset, choice);
    return order ? gVariableCache.Replace(index, *order) : EFI_INVALID_PARAMETER;
  }
  if (index == kVariableLegacyDevOrder) {
    const ByteVector groups = SetLegacyGroupPriorityEntry(choice, offset);
    if (!groups.empty()) return gVariableCache.Replace(index, groups);
  }
  return gVariableCache.Write(index, offset, value);
}

EFI_STATUS WriteQuestionValue(VariableIndex index, size_t offset, ByteSpan value) {
  EFI_STATUS status = WriteQuestionValueQuiet(index, offset, value);
  if (EFI_ERROR(status)) return status;
  if (DriverCall::Current() == nullptr && !gBrowserBusy) MarkUserEdit(index, offset, value.size());
  if (index == kVariableLanguage) {
    for (VariableCacheListener* listener : gListeners) listener->OnLanguageChanged();
    status = SetVariableByIndex(index, gVariableCache[index]);
  }
  if (IsSettingVariable(index)) {
    CallHook(HOOK_VARIABLE_CHANGED);
    gSettingsModified = true;
  }
  return status;
}
