#include "post/legacy/legacy_groups.h"

#include "engine/library/hii_strings.h"
#include "engine/variables/variable_cache.h"
#include "generated/strings.h"

namespace {

// A place in the group whose priorities the setup shows.
struct GroupSlot {
  LegacyGroup Group;
  size_t Index;
};

std::optional<GroupSlot> FindSlot(size_t offset) {
  if (gCurrentLegacyGroupOption == nullptr) return std::nullopt;
  auto group = GetCachedLegacyGroup(*gCurrentLegacyGroupOption);
  const size_t first = gCurrentLegacyGroupOption->GroupOffset + sizeof(LEGACY_DEV_ORDER_GROUP);
  if (!group || offset < first) return std::nullopt;
  const size_t index = (offset - first) / sizeof(uint16_t);
  if (index >= group->Entries.size()) return std::nullopt;
  return GroupSlot{std::move(*group), index};
}

// The markers always stay behind the enabled devices.
void ChooseEntry(std::vector<uint16_t>& entries, size_t index, uint16_t chosen) {
  const uint16_t marker = gNextFreeBootOptionNumber;
  const auto slot = entries.begin() + index;
  if (*slot == chosen) return;

  const auto holder = std::ranges::find(entries, chosen);
  if (chosen == marker) {
    entries.erase(slot);
    entries.push_back(marker);
  } else if (*slot != marker) {
    if (holder != entries.end()) *holder = *slot;
    *slot = chosen;
  } else if (holder != entries.end()) {
    std::rotate(holder, holder + 1, std::find(holder, entries.end(), marker));
  } else {
    *std::ranges::find(entries, marker) = chosen;
  }
}

}  // namespace

std::optional<LegacyGroup> GetCachedLegacyGroup(const BOOT_OPTION& option) {
  return ReadLegacyGroup(GetCachedVariableCopy(kVariableLegacyDevOrder), option.GroupOffset);
}

std::optional<std::u16string> GetLegacyGroupName(const BOOT_OPTION& option) {
  const auto group = GetCachedLegacyGroup(option);
  if (!group) return std::nullopt;
  if (option.GroupMembers.empty() || group->Entries.empty()) return option.Description;
  if (group->Entries.front() == gNextFreeBootOptionNumber) return GetText(STR_DISABLED_IN_BBS_ORDER);
  const auto member =
      std::ranges::find(option.GroupMembers, group->Entries.front(), &LEGACY_GROUP_MEMBER::BbsIndex);
  return member != option.GroupMembers.end() ? member->Name : option.Description;
}

void SelectLegacyGroupOption(size_t n) {
  for (BOOT_OPTION& option : gBootOptions) {
    if (!option.IsLegacy() || (gSkipHiddenOptions && option.IsHidden())) continue;
    if (n-- == 0) {
      gCurrentLegacyGroupOption = &option;
      return;
    }
  }
}

uint16_t GetAdjacentLegacyGroupEntry(size_t offset, bool up) {
  const uint16_t marker = gNextFreeBootOptionNumber;
  const auto slot = FindSlot(offset);
  if (!slot) return marker;
  const auto& [group, index] = *slot;
  const uint16_t own = group.Entries[index];
  if (own == marker) return own;
  if (up) return index > 0 ? group.Entries[index - 1] : own;
  return index + 1 < group.Entries.size() && group.Entries[index + 1] != marker ? group.Entries[index + 1]
                                                                                : own;
}

ByteVector SetLegacyGroupPriorityEntry(uint16_t new_entry, size_t offset) {
  auto slot = FindSlot(offset);
  if (!slot) return {};
  ChooseEntry(slot->Group.Entries, slot->Index, new_entry);
  ByteVector value = GetCachedVariableCopy(kVariableLegacyDevOrder);
  CopyBytes(MutableByteSpan(value).subspan(gCurrentLegacyGroupOption->GroupOffset), slot->Group.Bytes());
  return value;
}
