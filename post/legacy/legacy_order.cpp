// Keeping the groups of LegacyDevOrder in the order of BootOrder, when defaults are loaded and at a save.
#include "engine/variables/cache_save.h"
#include "platform/support/device_path.h"
#include "platform/support/legacy_bios.h"
#include "platform/support/legacy_group.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "post/boot/option_list.h"
#include "post/boot/path_kinds.h"

namespace {

// A value under construction. The options learn their new offsets only once it is complete.
class GroupArrangement {
 public:
  void Append(BOOT_OPTION& option, const LegacyGroup& group) {
    offsets_.emplace_back(&option, value_.Size());
    value_.Bytes(group.Bytes());
  }

  ByteSpan Value() const { return value_.View(); }

  void MoveOptions() const {
    for (const auto& [option, offset] : offsets_) option->GroupOffset = offset;
  }

 private:
  ByteWriter value_;
  std::vector<std::pair<BOOT_OPTION*, size_t>> offsets_;
};

bool HoldsOptionsDevices(const LegacyGroup& group, const BOOT_OPTION& option) {
  return !option.GroupMembers.empty() && GetLegacyDeviceType(option.DevicePath) == group.DeviceType &&
         Contains(group.Entries, option.GroupMembers.front().BbsIndex);
}

void AnnounceChange(ByteSpan new_value) {
  const auto stored = ReadVariable(kLegacyDevOrderName, kLegacyDevOrderGuid);
  if (stored && !SameBytes(*stored, new_value)) SignalProtocolEvent(LEGACY_DEV_ORDER_CHANGED_GROUP);
}

// The stored form of a cached group: its markers become the devices that it no longer names.
LegacyGroup NameDisabledDevices(const LegacyGroup& cached, const BOOT_OPTION& option, const BbsInfo& bbs,
                                ByteWriter& disabled_paths) {
  std::vector<uint16_t> disabled;
  for (const LEGACY_GROUP_MEMBER& member : option.GroupMembers) {
    if (Contains(cached.Entries, member.BbsIndex)) continue;
    disabled.push_back(kLegacyEntryDisabled | member.BbsIndex);
    if (const BBS_TABLE* device = bbs.Find(member.BbsIndex))
      disabled_paths.Bytes(DevicePathOfHandle(device->Handle));
  }
  // A group that came from storage or from the defaults may hold disabled entries in their stored form.
  std::vector<uint16_t> entries = cached.Entries;
  std::ranges::replace_if(
      entries, [](uint16_t entry) { return !IsEnabledEntry(entry); }, gNextFreeBootOptionNumber);
  return {cached.DeviceType, FillMarkers(entries, gNextFreeBootOptionNumber, disabled)};
}

EFI_STATUS StoreLegacyOrder(ByteSpan value, ByteSpan disabled_paths) {
  AnnounceChange(value);
  uint32_t attributes = 0;
  if (!ReadVariable(kLegacyDevOrderName, kLegacyDevOrderGuid, &attributes))
    attributes = kVariableStoredRuntime;
  const EFI_STATUS status = WriteVariable(kLegacyDevOrderName, kLegacyDevOrderGuid, attributes, value);
  if (EFI_ERROR(status)) return status;
  const EFI_STATUS paths_status =
      WriteVariable(kDisabledDevsName, kBootManagerGuid, kVariableStoredBootTime, disabled_paths);
  return disabled_paths.empty() && paths_status == EFI_NOT_FOUND ? EFI_SUCCESS : paths_status;
}

}  // namespace

EFI_STATUS SortLegacyDevOrderByBootOrder(MutableByteSpan value) {
  const OptionOrder boot_order = StoredBootOrder();
  if (!GetBbsInfo() || boot_order.empty()) return EFI_NOT_FOUND;

  auto [groups, damaged] = ReadLegacyGroups(value);
  GroupArrangement sorted;
  for (const uint16_t number : boot_order) {
    BOOT_OPTION* option = FindBootOption(number);
    if (option == nullptr) return EFI_NOT_FOUND;
    if (!option->IsLegacy()) continue;
    const auto group = std::ranges::find_if(
        groups, [&](const LegacyGroup& candidate) { return HoldsOptionsDevices(candidate, *option); });
    if (group == groups.end() && damaged) return EFI_VOLUME_CORRUPTED;
    if (group == groups.end()) continue;
    sorted.Append(*option, *group);
    groups.erase(group);
  }

  std::ranges::fill(value, 0);
  CopyBytes(value, sorted.Value());
  sorted.MoveOptions();
  AnnounceChange(value);
  return EFI_SUCCESS;
}

EFI_STATUS WriteLegacyDevOrder() {
  const auto bbs = GetBbsInfo();
  if (!bbs) return EFI_SUCCESS;

  const ByteVector cached = GetCachedVariableCopy(kVariableLegacyDevOrder);
  GroupArrangement to_cache;
  ByteWriter to_store;
  ByteWriter disabled_paths;
  for (const uint16_t number : StoredBootOrder()) {
    BOOT_OPTION* option = FindBootOption(number);
    if (option == nullptr || option->GroupMembers.empty()) continue;
    const auto group = ReadLegacyGroup(cached, option->GroupOffset);
    if (!group) return EFI_VOLUME_CORRUPTED;
    LegacyGroup stored = NameDisabledDevices(*group, *option, *bbs, disabled_paths);
    to_store.Bytes(stored.Bytes());
    std::ranges::replace_if(
        stored.Entries, [](uint16_t entry) { return !IsEnabledEntry(entry); }, gNextFreeBootOptionNumber);
    to_cache.Append(*option, stored);
  }
  // With no group in use there is nothing that the user can have changed.
  if (to_store.Size() == 0) return EFI_SUCCESS;

  // The offsets serve the stored and the cached value alike, so they move only when both do.
  const EFI_STATUS status = StoreLegacyOrder(to_store.View(), disabled_paths.View());
  const auto now_stored = ReadVariable(kLegacyDevOrderName, kLegacyDevOrderGuid);
  if (now_stored && SameBytes(*now_stored, to_store.View())) {
    ReplaceCachedVariable(kVariableLegacyDevOrder, to_cache.Value());
    to_cache.MoveOptions();
  }
  return status;
}
