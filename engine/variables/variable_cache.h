// The working copy of every variable. Questions read and write it; only saving reaches storage.
#pragma once

#include <optional>

#include "engine/data/variable_indexes.h"
#include "platform/support/pool.h"

// Other drivers see it as a pointer and a size.
using VARIABLE_CACHE_ENTRY = Buffer;

// A value for each variable index. Its bytes stay in place for as long as its size does not change.
class VariableCache {
 public:
  size_t Count() const { return entries_.size(); }
  bool Exists() const { return !entries_.empty(); }
  VARIABLE_CACHE_ENTRY* Entries() { return entries_.data(); }

  // New entries are empty.
  void Resize(size_t count) { entries_.resize(count); }
  void Free() { entries_ = std::vector<VARIABLE_CACHE_ENTRY>(); }
  EFI_STATUS CopyFrom(const VariableCache& other);

  // Empty for an index beyond the count, too.
  ByteSpan operator[](VariableIndex index) const;
  MutableByteSpan operator[](VariableIndex index);

  EFI_STATUS Replace(VariableIndex index, ByteSpan value);

  // Both first fill an empty entry from storage. Reading gives zeros behind the value's end and fails when
  // there is no value at all; writing makes the value as long as it needs to be.
  EFI_STATUS Read(VariableIndex index, size_t offset, MutableByteSpan bytes);
  EFI_STATUS Write(VariableIndex index, size_t offset, ByteSpan bytes);

 private:
  void FillFromStorage(VariableIndex index);

  std::vector<VARIABLE_CACHE_ENTRY> entries_;
};

extern VariableCache gVariableCache;

// Whoever shows the working values, told when they change under it.
class VariableCacheListener {
 public:
  // The language has been changed and stored.
  virtual void OnLanguageChanged() = 0;
  // Every value has been replaced, by a discard or by defaults: an edit in progress is stale.
  virtual void OnValuesReplaced() = 0;

 protected:
  ~VariableCacheListener() = default;
};

// A listener stays registered until it is removed, which it must be before it goes.
void AddVariableCacheListener(VariableCacheListener& listener);
void RemoveVariableCacheListener(VariableCacheListener& listener);
// Tells the listeners that every value has been replaced.
void AnnounceReplacedValues();

// WriteQuestionValue has changed something that counts as a setting.
extern bool gSettingsModified;

// False for the counts, lists and other state through which the engine talks to its own forms.
bool IsSettingVariable(VariableIndex index);

// Reads the working cache from storage. A variable that cannot be read gets its value from `source`.
EFI_STATUS LoadVariableCache(const VariableCache* source = nullptr);

// The stored values, from a snapshot that holds until it is freed or, before setup runs, is taken anew.
EFI_STATUS CreateVariableCache(VariableCache& cache);
void FreeInitialVariableCache();

// Leaves the entry alone when the variable cannot be read.
void RefreshVariableCacheEntry(VariableIndex index);

// Writes storage, and refreshes the entry when that worked.
EFI_STATUS SetVariableByIndex(VariableIndex index, ByteSpan value);
// The same, unless storage holds that value already or nobody will miss it (IsMissingStore).
EFI_STATUS StoreChangedVariable(VariableIndex index, ByteSpan value);

// Takes the stored value again, except for the bytes that the user has edited: the driver may have changed
// its storage. Leaves the entry alone when the variable cannot be read.
void RereadUneditedBytes(VariableIndex index);

// Empty when the variable is not cached.
ByteVector GetCachedVariableCopy(VariableIndex index);
// The cached value, else the stored one.
ByteVector ReadVariableValue(VariableIndex index);
// As it stands, without conversion or hook. It may be shorter than before.
EFI_STATUS ReplaceCachedVariable(VariableIndex index, ByteSpan value);

// The language reads as its index in gLanguages.
EFI_STATUS ReadQuestionValue(VariableIndex index, size_t offset, MutableByteSpan value,
                             bool use_defaults = false);

// A language index becomes its code and is stored at once; a choice for a place in one of the boot orders
// rearranges that order. For a setting, fires HOOK_VARIABLE_CHANGED and sets gSettingsModified.
EFI_STATUS WriteQuestionValue(VariableIndex index, size_t offset, ByteSpan value);
// Converts too, but touches nothing except the cache.
EFI_STATUS WriteQuestionValueQuiet(VariableIndex index, size_t offset, ByteSpan value);

// A number or record out of the working cache; zero when it cannot be read.
template <PlainData T>
T ReadQuestionValueAs(VariableIndex index, size_t offset = 0) {
  T value{};
  ReadQuestionValue(index, offset, MutableBytesOf(value));
  return value;
}
