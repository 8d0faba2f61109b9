#include "engine/variables/default_legacy_order.h"

#include "platform/support/device_path.h"
#include "platform/support/legacy_bios.h"
#include "platform/support/legacy_group.h"
#include "platform/support/variables.h"

namespace {

bool IsUsbDevicePath(EFI_HANDLE device) {
  return std::ranges::any_of(DevicePathNodes(DevicePathOfHandle(device)), [](const DevicePathNode& node) {
    return node.Type == MESSAGING_DEVICE_PATH &&
           (node.SubType == MSG_USB_DP || node.SubType == MSG_USB_CLASS_DP ||
            node.SubType == MSG_USB_WWID_DP);
  });
}

bool StartsWithUsbDevice(const LegacyGroup& group, std::span<const BBS_TABLE> devices) {
  if (group.Entries.empty()) return false;
  const size_t index = BbsIndexOf(group.Entries.front());
  return index < devices.size() && IsUsbDevicePath(devices[index].Handle);
}

// USB disks and internal disks are two groups of one type.
bool IsSameGroup(const LegacyGroup& a, const LegacyGroup& b, std::span<const BBS_TABLE> devices) {
  return a.DeviceType == b.DeviceType &&
         (a.DeviceType != BBS_HARDDISK || StartsWithUsbDevice(a, devices) == StartsWithUsbDevice(b, devices));
}

}  // namespace

ByteVector ConvertDefaultLegacyDevOrder(ByteSpan default_order) {
  const auto bbs = GetBbsInfo();
  const auto current = ReadVariable(kLegacyDevOrderName, kLegacyDevOrderGuid);
  const LegacyGroupList defaults = ReadLegacyGroups(default_order);
  if (!bbs || !current || current->size() != default_order.size() || defaults.Damaged) return {};

  ByteWriter fitted;
  for (const LegacyGroup& group : ReadLegacyGroups(*current).Groups) {
    const auto match = std::ranges::find_if(defaults.Groups, [&](const LegacyGroup& candidate) {
      return IsSameGroup(group, candidate, bbs->Devices);
    });
    // The options know their groups by offset and length.
    if (match != defaults.Groups.end() && match->Size() == group.Size()) fitted.Bytes(match->Bytes());
  }
  return fitted.Size() == current->size() ? fitted.Take() : ToVector(*current);
}
