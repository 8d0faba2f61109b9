#include "post/legacy/bbs_priorities.h"

#include "platform/support/legacy_bios.h"
#include "platform/support/legacy_group.h"
#include "platform/support/variables.h"
#include "post/boot/option_list.h"

namespace {

void ResetPriorities(const BbsInfo& bbs) {
  for (BBS_TABLE& device : bbs.Devices) {
    if (device.BootPriority < BBS_DO_NOT_BOOT_FROM) device.BootPriority = BBS_UNPRIORITIZED_ENTRY;
  }
}

// Bars the option's disabled devices and returns the enabled ones in order; nothing for a damaged group.
std::optional<std::vector<BBS_TABLE*>> SelectEnabledDevices(const BbsInfo& bbs, const BOOT_OPTION& option) {
  // An option that found no group has no offset either.
  if (option.GroupMembers.empty()) return std::vector<BBS_TABLE*>();
  const auto stored = ReadVariable(kLegacyDevOrderName, kLegacyDevOrderGuid);
  const auto group = stored ? ReadLegacyGroup(*stored, option.GroupOffset) : std::nullopt;
  if (!group) return std::nullopt;

  for (const LEGACY_GROUP_MEMBER& member : option.GroupMembers) {
    BBS_TABLE* device = bbs.Find(member.BbsIndex);
    if (device != nullptr && !Contains(group->Entries, member.BbsIndex))
      device->BootPriority = BBS_DO_NOT_BOOT_FROM;
  }
  std::vector<BBS_TABLE*> enabled;
  for (const uint16_t entry : group->Entries) {
    if (IsEnabledEntry(entry) && bbs.Find(entry) != nullptr) enabled.push_back(bbs.Find(entry));
  }
  return enabled;
}

void AssignGroupBbsPriorities(const BbsInfo& bbs, uint16_t& priority, const BOOT_OPTION& option) {
  for (BBS_TABLE* device : SelectEnabledDevices(bbs, option).value_or(std::vector<BBS_TABLE*>())) {
    if (device->BootPriority != 0 && device->BootPriority != BBS_DO_NOT_BOOT_FROM)
      device->BootPriority = priority++;
  }
}

void AssignRemainingBbsPriorities(const BbsInfo& bbs, uint16_t priority) {
  for (const uint16_t number : StoredBootOrder()) {
    const BOOT_OPTION* option = FindBootOption(number);
    if (option == nullptr) continue;
    const auto devices = SelectEnabledDevices(bbs, *option);
    if (!devices) return;
    for (BBS_TABLE* device : *devices) {
      if (device->BootPriority == BBS_UNPRIORITIZED_ENTRY) device->BootPriority = priority++;
    }
  }
}

}  // namespace

EFI_STATUS SetBbsPriorities(const BOOT_OPTION& option, std::span<const uint16_t> order) {
  const auto bbs = GetBbsInfo();
  if (!bbs) return EFI_NOT_FOUND;
  ResetPriorities(*bbs);
  uint16_t priority = 0;
  if (order.empty()) AssignGroupBbsPriorities(*bbs, priority, option);
  for (const uint16_t number : order) {
    if (const BOOT_OPTION* listed = FindBootOption(number)) AssignGroupBbsPriorities(*bbs, priority, *listed);
  }
  return EFI_SUCCESS;
}

EFI_STATUS SetBbsPriorityForDevice(const BOOT_OPTION& option, size_t member) {
  const auto bbs = GetBbsInfo();
  BBS_TABLE* device =
      bbs && member < option.GroupMembers.size() ? bbs->Find(option.GroupMembers[member].BbsIndex) : nullptr;
  if (device == nullptr) return EFI_NOT_FOUND;
  ResetPriorities(*bbs);
  device->BootPriority = 0;
  AssignRemainingBbsPriorities(*bbs, 1);
  return EFI_SUCCESS;
}
