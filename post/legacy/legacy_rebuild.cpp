#include "post/legacy/legacy_rebuild.h"

#include "generated/board_variables.h"
#include "platform/support/device_path.h"
#include "platform/support/legacy_bios.h"
#include "platform/support/variables.h"
#include "post/boot/option_list.h"
#include "post/boot/path_kinds.h"
#include "post/legacy/legacy_names.h"

namespace {

struct ClaimedGroup {
  BOOT_OPTION* Option;
  LegacyGroup Group;
};

// The complete paths that stand one after the other in `bytes`, up to the first malformed one.
std::vector<ByteSpan> SplitDevicePaths(ByteSpan bytes) {
  std::vector<ByteSpan> paths;
  while (IsValidDevicePath(bytes)) {
    paths.push_back(bytes.first(DevicePath(bytes).Bytes().size()));
    bytes = bytes.subspan(paths.back().size());
  }
  return paths;
}

// Takes the option's group out of the list, so that the next option of the same type gets another.
std::optional<LegacyGroup> ClaimGroup(const BOOT_OPTION& option, std::vector<LegacyGroup>& groups,
                                      const BbsInfo& bbs) {
  const auto found = std::ranges::find_if(groups, [&](const LegacyGroup& group) {
    if (group.Entries.empty() || GetLegacyDeviceType(option.DevicePath) != group.DeviceType) return false;
    return BbsOptionMatchesGroup(option, group, bbs.Find(BbsIndexOf(group.Entries.front()))->Handle);
  });
  if (found == groups.end()) return std::nullopt;
  LegacyGroup group = std::move(*found);
  groups.erase(found);
  return group;
}

// Indexes shift when devices come and go, so only DisabledDevs says whether a disabled entry is still meant.
void SettleDisabledEntries(LegacyGroup& group, const BbsInfo& bbs) {
  for (uint16_t& entry : group.Entries) {
    if (IsEnabledEntry(entry)) continue;
    if (group.DeviceType == BBS_EMBED_NETWORK || !IsDeviceInDisabledDevs(*bbs.Find(BbsIndexOf(entry))))
      entry = BbsIndexOf(entry);
  }
  ExchangeToFront(group.Entries, IsEnabledEntry);
}

// Gives the options their members and returns the value that holds their groups.
ByteVector AttachGroups(std::vector<ClaimedGroup>& claimed, const BbsInfo& bbs) {
  ByteWriter value;
  for (auto& [option, group] : claimed) {
    SettleDisabledEntries(group, bbs);
    option->GroupOffset = value.Size();
    option->GroupMembers.clear();
    for (const uint16_t entry : group.Entries)
      option->GroupMembers.push_back({BbsIndexOf(entry), BuildLegacyDeviceName(bbs, BbsIndexOf(entry))});
    value.Bytes(group.Bytes());
  }
  return value.Take();
}

void PublishGroupCount(size_t count) {
  WriteVariable(LEGACY_GROUP_COUNT_VARIABLE::kName, LEGACY_GROUP_COUNT_VARIABLE::kGuid, kVariableBootTime,
                BytesOf(static_cast<uint16_t>(count)));
  WriteVariable(LEGACY_DEVICE_COUNT_VARIABLE::kName, LEGACY_DEVICE_COUNT_VARIABLE::kGuid, kVariableBootTime,
                BytesOf(uint16_t{0}));
}

}  // namespace

EFI_STATUS RebuildLegacyBootOptions() {
  const auto bbs = GetBbsInfo();
  if (!bbs) return EFI_NOT_FOUND;
  uint32_t attributes = 0;
  const auto stored = ReadVariable(kLegacyDevOrderName, kLegacyDevOrderGuid, &attributes);
  const OptionOrder boot_order = StoredBootOrder();
  if (!stored || boot_order.empty()) {
    PublishGroupCount(0);
    return EFI_SUCCESS;
  }

  auto [groups, damaged] = ReadLegacyGroups(*stored);
  for (LegacyGroup& group : groups)
    std::erase_if(group.Entries, [&](uint16_t entry) { return bbs->Find(BbsIndexOf(entry)) == nullptr; });

  OptionOrder kept;
  std::vector<ClaimedGroup> claimed;
  for (const uint16_t number : boot_order) {
    BOOT_OPTION* option = FindBootOption(number);
    if (option == nullptr) continue;
    if (option->IsLegacy()) {
      auto group = ClaimGroup(*option, groups, *bbs);
      // Its group may lie behind the damage.
      if (!group && damaged) return EFI_VOLUME_CORRUPTED;
      if (!group) continue;
      claimed.push_back({option, std::move(*group)});
    }
    kept.push_back(number);
  }

  WriteVariable(kLegacyDevOrderName, kLegacyDevOrderGuid, attributes, AttachGroups(claimed, *bbs));
  const EFI_STATUS status = GetOptionList(OptionKind::Boot).StoreOrder(kept);
  PublishGroupCount(claimed.size());
  return status;
}

bool BbsOptionMatchesGroup(const BOOT_OPTION& option, const LegacyGroup& group, EFI_HANDLE device) {
  const std::vector<ByteSpan> paths = SplitDevicePaths(option.DevicePath);
  const ByteSpan device_path = DevicePathOfHandle(device);
  if (paths.size() < 2 || device_path.empty() || SameBytes(paths[1], device_path)) return true;
  return device_path.front() == group.DeviceType ||
         GetLegacyDeviceType(option.DevicePath) == device_path.front();
}

bool IsDeviceInDisabledDevs(const BBS_TABLE& device) {
  const ByteSpan device_path = DevicePathOfHandle(device.Handle);
  if (device_path.empty()) return true;
  const auto disabled = ReadVariable(kDisabledDevsName, kBootManagerGuid);
  return disabled && std::ranges::any_of(SplitDevicePaths(*disabled),
                                         [&](ByteSpan path) { return SameBytes(path, device_path); });
}
