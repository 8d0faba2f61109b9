#include "post/legacy/legacy_names.h"

#include "engine/forms/legacy_device_names.h"
#include "engine/library/hii_strings.h"
#include "generated/strings.h"
#include "platform/hardware/hardware.h"
#include "platform/support/disks.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/uefi/block_io.h"
#include "post/boot/device_names.h"
#include "post/boot/path_kinds.h"

namespace {

constexpr size_t kLongestName = 50;

std::u16string ReadRealModeText(uint64_t address) {
  std::u16string text;
  while (text.size() < kLongestName) {
    const uint8_t character = hardware::ReadMemory8(address++);
    if (character == 0) break;
    text += character;
  }
  return text;
}

EFI_STRING_ID DeviceTypeName(uint16_t type) {
  switch (type) {
    case BBS_FLOPPY:
      return STR_BBS_FLOPPY;
    case BBS_HARDDISK:
      return STR_BBS_HARD_DISK;
    case BBS_CDROM:
      return STR_BBS_CD_ROM;
    case BBS_USB:
      return STR_BBS_USB;
    case BBS_EMBED_NETWORK:
      return STR_BBS_NETWORK;
    case BBS_BEV_DEVICE:
      return STR_BBS_BEV;
    default:
      return STR_BBS_UNKNOWN;
  }
}

std::u16string DescribeDevice(const BbsInfo& bbs, uint16_t index) {
  const BBS_TABLE& device = bbs.Devices[index];
  if (device.DescriptionAddress() != 0) return ReadRealModeText(device.DescriptionAddress());
  const auto place = GetLegacyDevicePathDescription(device.Handle, index, bbs.Drives);
  return FormatText(u"%s %s", place.value_or(GetText(STR_BBS_UNKNOWN)),
                    GetText(DeviceTypeName(device.DeviceType)));
}

bool IsNodeOfDevice(const DevicePathNode& node, const BBS_TABLE& device) {
  if (!node.Is(BBS_DEVICE_PATH, LEGACY_DISK_DEVICE_PATH_NODE::kSubType)) return false;
  const auto disk = node.As<LEGACY_DISK_DEVICE_PATH_NODE>();
  return disk && disk->Bus == static_cast<uint8_t>(device.Bus) &&
         disk->Device == static_cast<uint8_t>(device.Device) &&
         disk->Function == static_cast<uint8_t>(device.Function) &&
         disk->DriveNumber == device.AssignedDriveNumber;
}

// A disk served by an option ROM has no handle in the table; its block device is found by its PCI address.
ByteSpan FindDiskPath(const BBS_TABLE& device) {
  const ByteSpan own = DevicePathOfHandle(device.Handle);
  if (!own.empty() || device.DeviceType == BBS_CDROM) return own;
  for (const EFI_HANDLE handle : LocateHandles<EFI_BLOCK_IO_PROTOCOL>()) {
    const ByteSpan path = DevicePathOfHandle(handle);
    if (std::ranges::any_of(DevicePathNodes(path),
                            [&](const DevicePathNode& node) { return IsNodeOfDevice(node, device); }))
      return path;
  }
  return {};
}

}  // namespace

std::u16string BuildLegacyDeviceName(const BbsInfo& bbs, uint16_t index) {
  std::u16string name = DescribeDevice(bbs, index);
  if (const auto suffix = GetDeviceSizeSuffix(DevicePath(FindDiskPath(bbs.Devices[index])))) {
    name = FormatText(u"%s %s ", WithoutTrailingBlanks(name), *suffix);
  }
  return name.substr(0, kLongestName);
}
