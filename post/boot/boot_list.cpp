#include "post/boot/boot_list.h"

#include "generated/board_variables.h"
#include "platform/support/variables.h"
#include "post/boot/option_list.h"
#include "post/legacy/legacy_groups.h"

namespace {

size_t CountEntries(const BOOT_OPTION& option) {
  return option.IsLegacy() ? option.GroupMembers.size() : 1;
}

std::optional<OptionOrder> CachedBootOrder() {
  return GetOptionList(OptionKind::Boot).CachedOrder();
}

OptionOrder NumbersInListOrder(BootListOrder order) {
  OptionOrder all;
  for (const BOOT_OPTION& option : gBootOptions) all.push_back(option.Number);
  if (order == BootListOrder::Enumeration) return all;

  const auto cached = CachedBootOrder();
  if (!cached) return {};
  // A legacy option that lost its group is in no order and has no marker either.
  std::erase_if(all, [&](uint16_t number) {
    return Contains(*cached, number) || CountEntries(*FindBootOption(number)) == 0;
  });
  return FillMarkers(*cached, gNextFreeBootOptionNumber, all);
}

}  // namespace

uint16_t CountBootListEntries() {
  size_t count = 0;
  for (const BOOT_OPTION& option : gBootOptions) count += CountEntries(option);
  return static_cast<uint16_t>(count);
}

void PublishBootListCount() {
  WriteVariable(BOOT_LIST_COUNT_VARIABLE::kName, BOOT_LIST_COUNT_VARIABLE::kGuid, kVariableBootTime,
                BytesOf(CountBootListEntries()));
}

std::optional<uint16_t> ReadPublishedBootListCount() {
  return ReadVariableAs<uint16_t>(BOOT_LIST_COUNT_VARIABLE::kName, BOOT_LIST_COUNT_VARIABLE::kGuid);
}

std::optional<BootListEntry> FindBootListEntry(size_t entry, BootListOrder order) {
  for (const uint16_t number : NumbersInListOrder(order)) {
    const BOOT_OPTION* option = FindBootOption(number);
    if (option == nullptr) break;
    if (entry < CountEntries(*option)) return BootListEntry{option, entry};
    entry -= CountEntries(*option);
  }
  return std::nullopt;
}

const char16_t* GetBootListEntryName(size_t entry, BootListOrder order) {
  const auto found = FindBootListEntry(entry, order);
  if (!found || (gSkipHiddenOptions && found->Option->IsHidden())) return nullptr;
  const BOOT_OPTION& option = *found->Option;
  return (option.IsLegacy() ? option.GroupMembers[found->Member].Name : option.Description).c_str();
}

bool IsBootListEntryDisabled(size_t entry, BootListOrder order, DisabledBy test) {
  const auto found = FindBootListEntry(entry, order);
  if (!found) return order == BootListOrder::BootOrder && !CachedBootOrder();
  const BOOT_OPTION& option = *found->Option;
  return option.IsLegacy() ? IsLegacyGroupMemberDisabled(option, found->Member, test)
                           : IsBootOptionDisabled(option, test);
}

bool IsBootOptionDisabled(const BOOT_OPTION& option, DisabledBy test) {
  if (test == DisabledBy::ActiveBit) return !option.IsActive();
  return !Contains(CachedBootOrder().value_or(OptionOrder()), option.Number);
}

bool IsLegacyGroupMemberDisabled(const BOOT_OPTION& option, size_t member, DisabledBy test) {
  if (IsBootOptionDisabled(option, test)) return true;
  const auto group = GetCachedLegacyGroup(option);
  if (!group || member >= group->Entries.size() || member >= option.GroupMembers.size()) return true;
  if (test == DisabledBy::ActiveBit) return group->Entries[member] == gNextFreeBootOptionNumber;
  return !Contains(group->Entries, option.GroupMembers[member].BbsIndex);
}
