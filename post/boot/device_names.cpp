#include "post/boot/device_names.h"

#include "engine/boot_lists.h"
#include "engine/library/hii_strings.h"
#include "generated/strings.h"
#include "platform/support/disks.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/simple_file_system.h"
#include "post/boot/drive_ports.h"
#include "post/boot/path_kinds.h"
#include "post/boot/short_paths.h"

namespace {

bool IsDiskNode(const DevicePathNode& node) {
  return node.Is(MESSAGING_DEVICE_PATH, MSG_ATAPI_DP) || node.Is(MESSAGING_DEVICE_PATH, MSG_USB_DP) ||
         node.Is(MESSAGING_DEVICE_PATH, MSG_SATA_DP) ||
         node.Is(MESSAGING_DEVICE_PATH, MSG_NVME_NAMESPACE_DP) ||
         node.Is(BBS_DEVICE_PATH, LEGACY_DISK_DEVICE_PATH_NODE::kSubType);
}

}  // namespace

std::optional<std::u16string> GetDeviceSizeSuffix(const DevicePath& path) {
  if (std::ranges::none_of(path.Nodes(), IsDiskNode)) return std::nullopt;
  return GetBlockIoSizeText(path);
}

std::optional<std::u16string> GetBlockIoSizeText(const DevicePath& path) {
  constexpr uint32_t kUnknownBlockSize = 0xFFFF;
  constexpr uint64_t kMegabyte = 1 << 20;
  const EFI_HANDLE device = LocateDevice(EFI_BLOCK_IO_PROTOCOL::kGuid, path);
  if (device == nullptr) return std::nullopt;
  const auto& media = *HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(TrimToBlockIoParent(device))->Media;
  if (!media.MediaPresent || media.BlockSize == kUnknownBlockSize) return std::nullopt;
  return FormatText(u" (%ldMB) ", (media.LastBlock + 1) * media.BlockSize / kMegabyte);
}

std::optional<std::u16string> BuildBootDeviceNameWithPort(const DevicePath& path,
                                                          std::u16string_view description) {
  const auto full_path = ExpandHardDriveDevicePath(path);
  if (!full_path) return std::nullopt;
  if (LocateDevice(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, *full_path) == nullptr) {
    return FormatText(GetText(STR_DRIVE_NOT_PRESENT), description);
  }
  const EFI_HANDLE partition = LocateDevice(EFI_BLOCK_IO_PROTOCOL::kGuid, *full_path);
  if (partition == nullptr) return std::nullopt;
  const EFI_HANDLE disk = TrimToBlockIoParent(partition);
  if (disk == partition) return std::nullopt;

  const std::u16string model = GetDiskName(disk);
  if (const auto port = GetSataPortNumber(disk))
    return FormatText(u"%s (%s: %s)", description, port->Label(), model);
  return model.empty() ? std::u16string(description) : FormatText(u"%s (%s)", description, model);
}

void AddPortLabelsToBootNames() {
  for (BOOT_OPTION& option : gBootOptions) {
    if (!IsShortHardDrivePath(option.DevicePath)) continue;
    if (auto name = BuildBootDeviceNameWithPort(DevicePath(option.DevicePath), option.Description))
      option.Description = std::move(*name);
  }
}
