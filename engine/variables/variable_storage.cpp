#include "engine/variables/variable_storage.h"

#include "engine/variables/config_strings.h"
#include "engine/variables/driver_call.h"
#include "engine/variables/save_journal.h"
#include "engine/variables/variable_cache.h"
#include "platform/support/variables.h"

namespace {

// These places hold UEFI variables whatever their flags say.
constexpr VariableRange kEfiVariables[] = {{kVariableLanguage, kVariableGroupDeviceCount},
                                           {kVariableDriverOptionCount, kVariableDeleteDriverOption},
                                           {47, kFixedVariableCount - 1}};

uint32_t& AttributesOf(VARIABLE_INFO& variable) {
  if (variable.Attributes == 0) variable.Attributes = kVariableStoredRuntime;
  return variable.Attributes;
}

// The reads kept while a StoreReadsKept lives; null otherwise.
std::map<VariableIndex, ByteVector>* gKeptStoreReads;

// A driver's store as the driver gives it, or as it gave it since the last write.
std::optional<ByteVector> ReadDriverStore(VariableIndex index, const VARIABLE_INFO& variable) {
  if (gKeptStoreReads != nullptr) {
    if (const auto kept = gKeptStoreReads->find(index); kept != gKeptStoreReads->end()) return kept->second;
  }
  auto value = ExtractVariableConfig(index, 0, variable.Size);
  if (value && gKeptStoreReads != nullptr) gKeptStoreReads->emplace(index, *value);
  return value;
}

// A value that there is no room for is unknown. Taken for absent, it would be replaced by its default.
std::optional<Buffer> Known(VARIABLE_INFO& variable, std::optional<Buffer> copy) {
  if (!copy) variable.Unreadable = true;
  return copy;
}

std::optional<Buffer> ReadFromStorage(VariableIndex index, VARIABLE_INFO& variable) {
  if (variable.Has(VARIABLE_FLAG_CACHE_ONLY)) return Known(variable, Buffer::CopyOf(gVariableCache[index]));
  if (IsEfiVariable(index))
    return ReadVariable(variable.Name.c_str(), variable.Guid, &AttributesOf(variable));
  const auto value = ReadDriverStore(index, variable);
  return value ? Known(variable, Buffer::CopyOf(*value)) : std::nullopt;
}

}  // namespace

bool IsEfiVariable(VariableIndex index) {
  const VARIABLE_INFO* variable = GetVariableInfo(index);
  return variable != nullptr && (variable->Has(VARIABLE_FLAG_EFI) || IsInRanges(index, kEfiVariables));
}

Buffer GetVariableByIndex(VariableIndex index) {
  VARIABLE_INFO* variable = GetVariableInfo(index);
  return variable != nullptr ? ReadFromStorage(index, *variable).value_or(Buffer()) : Buffer();
}

ByteVector AbsentStoreValue(VariableIndex index) {
  const VARIABLE_INFO* variable = GetVariableInfo(index);
  if (variable == nullptr || index < kFixedVariableCount || !IsEfiVariable(index) ||
      variable->Has(VARIABLE_FLAG_CACHE_ONLY))
    return {};
  return ByteVector(variable->Size);
}

EFI_STATUS WriteVariableToStorage(VariableIndex index, ByteSpan value) {
  ForgetKeptStoreReads();
  VARIABLE_INFO* variable = GetVariableInfo(index);
  if (variable == nullptr || value.data() == nullptr) return EFI_INVALID_PARAMETER;
  if (variable->Has(VARIABLE_FLAG_NEVER_WRITTEN | VARIABLE_FLAG_CACHE_ONLY) || variable->Unreadable)
    return EFI_SUCCESS;
  if (!IsEfiVariable(index))
    return DeferDriverStoreWrite(index, value) ? EFI_SUCCESS : RouteVariableConfig(index, value);
  return WriteVariable(variable->Name.c_str(), variable->Guid, AttributesOf(*variable), value);
}

bool IsMissingStore(VariableIndex index, ByteSpan stored, EFI_STATUS write_status) {
  if (IsEfiVariable(index) || !stored.empty()) return false;
  if (write_status != EFI_NOT_FOUND && write_status != EFI_UNSUPPORTED) return false;
  const VARIABLE_INFO& variable = gVariableTable[index];
  return !variable.Edited || GetDriverOfPackageList(variable.HiiHandle) == nullptr;
}

StoreReadsKept::StoreReadsKept() {
  if (gKeptStoreReads == nullptr) gKeptStoreReads = &reads_;
}

StoreReadsKept::~StoreReadsKept() {
  if (gKeptStoreReads == &reads_) gKeptStoreReads = nullptr;
}

void ForgetKeptStoreReads() {
  if (gKeptStoreReads != nullptr) gKeptStoreReads->clear();
}
