#include "engine/variables/user_defaults.h"

#include "engine/data/setup_tables.h"
#include "engine/hooks.h"
#include "engine/variables/cache_save.h"
#include "platform/support/strings.h"

namespace {

// The snapshot is a 32-bit count and that many of these, each followed by its value.
struct [[gnu::packed]] USER_DEFAULTS_ITEM {
  uint32_t Index;
  uint16_t Size;
  EFI_GUID Guid;
  std::array<uint8_t, kStoredNameSize> Name;
};
static_assert(sizeof(USER_DEFAULTS_ITEM) == 102);

constexpr VariableRange kLeftOut[] = {{kVariableUserDefaults, kVariableDriverTable},
                                      {kVariableBootOrder, kVariableLegacyDevOrder},
                                      {kVariableBootOptionCount, kVariableBootNowCount}};

bool IsItemOf(const USER_DEFAULTS_ITEM& item, const VARIABLE_INFO& variable) {
  return item.Guid == variable.Guid && TextFromBytes(item.Name) == TextFromBytes(variable.StoredName());
}

// Other drivers' variables change places from one boot to the next.
std::optional<VariableIndex> FindVariableOf(const USER_DEFAULTS_ITEM& item) {
  const VariableIndex recorded = item.Index;
  const VARIABLE_INFO* variable = GetVariableInfo(recorded);
  if (variable != nullptr && gVariableCache[recorded].size() == item.Size && IsItemOf(item, *variable))
    return recorded;
  for (VariableIndex index = 0; index < gVariableTable.size(); ++index) {
    if (gVariableTable[index].Size == item.Size && IsItemOf(item, gVariableTable[index])) return index;
  }
  return std::nullopt;
}

struct SnapshotItem {
  USER_DEFAULTS_ITEM Header;
  MutableByteSpan Value;
};

// Up to the first one that is cut short.
std::vector<SnapshotItem> SplitSnapshot(MutableByteSpan snapshot) {
  std::vector<SnapshotItem> items;
  ByteReader reader(snapshot);
  for (uint32_t count = reader.Read<uint32_t>(); count != 0; --count) {
    const auto header = reader.Read<USER_DEFAULTS_ITEM>();
    const size_t offset = reader.Position();
    reader.Skip(header.Size);
    if (!reader.Ok()) break;
    items.push_back({header, snapshot.subspan(offset, header.Size)});
  }
  return items;
}

}  // namespace

EFI_STATUS SaveUserDefaults() {
  ByteWriter snapshot;
  uint32_t count = 0;
  snapshot.Write(count);
  for (VariableIndex index = 0; index < gVariableTable.size(); ++index) {
    const ByteSpan value = gVariableCache[index];
    if (IsInRanges(index, kLeftOut) || value.size() > UINT16_MAX) continue;
    const VARIABLE_INFO& variable = gVariableTable[index];
    snapshot.Write(
        USER_DEFAULTS_ITEM{index, static_cast<uint16_t>(value.size()), variable.Guid, variable.StoredName()});
    snapshot.Bytes(value);
    ++count;
  }
  snapshot.Patch(0, count);
  return SetVariableByIndex(kVariableUserDefaults, snapshot.View());
}

void RestoreUserDefaults() {
  ByteVector snapshot = GetCachedVariableCopy(kVariableUserDefaults);
  if (snapshot.empty()) return;
  for (const auto& [item, value] : SplitSnapshot(snapshot)) {
    // What is never written is no setting but a state of this boot, such as a count of rows.
    const auto index = FindVariableOf(item);
    if (index && !gVariableTable[*index].Has(VARIABLE_FLAG_NEVER_WRITTEN))
      CopyBytes(gVariableCache[*index], value);
  }
  CallHook(HOOK_USER_DEFAULTS_RESTORED);
  gResetOnExit = true;
}

MutableByteSpan FindUserDefault(MutableByteSpan snapshot, VariableIndex index) {
  const VARIABLE_INFO* variable = GetVariableInfo(index);
  for (const auto& [item, value] : SplitSnapshot(snapshot)) {
    if (variable != nullptr && IsItemOf(item, *variable)) return value;
  }
  return {};
}
