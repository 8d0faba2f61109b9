#include "engine/variables/default_legacy_order.h"

#include "engine/forms/legacy_device_names.h"
#include "platform/support/legacy_group.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"

namespace {

std::optional<std::span<const BBS_TABLE>> GetBbsDevices() {
  auto* bios = LocateProtocol<EFI_LEGACY_BIOS_PROTOCOL>();
  uint16_t drive_count = 0;
  uint16_t count = 0;
  HDD_INFO* drives = nullptr;
  BBS_TABLE* devices = nullptr;
  if (bios == nullptr || EFI_ERROR(bios->GetBbsInfo(bios, &drive_count, &drives, &count, &devices)))
    return std::nullopt;
  return std::span(devices, count);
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
  const auto devices = GetBbsDevices();
  const auto current = ReadVariable(kLegacyDevOrderName, kLegacyDevOrderGuid);
  const LegacyGroupList defaults = ReadLegacyGroups(default_order);
  if (!devices || !current || current->size() != default_order.size() || defaults.Damaged) return {};

  ByteWriter fitted;
  for (const LegacyGroup& group : ReadLegacyGroups(*current).Groups) {
    const auto match = std::ranges::find_if(defaults.Groups, [&](const LegacyGroup& candidate) {
      return IsSameGroup(group, candidate, *devices);
    });
    // The options know their groups by offset and length.
    if (match != defaults.Groups.end() && match->Size() == group.Size()) fitted.Bytes(match->Bytes());
  }
  return fitted.Size() == current->size() ? fitted.Take() : ToVector(*current);
}
