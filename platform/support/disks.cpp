#include "platform/support/disks.h"

#include "platform/support/drive_reports.h"
#include "platform/support/protocols.h"
#include "platform/uefi/block_io.h"

namespace {

constexpr size_t kLongestDiskName = 99;

bool IsPartition(EFI_HANDLE handle) {
  const auto* block_io = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle);
  return block_io != nullptr && block_io->Media->LogicalPartition;
}

std::optional<std::u16string> GetNameFromBus(EFI_HANDLE disk) {
  for (DevicePath path(DevicePathOfHandle(disk)); !path.IsEmpty();) {
    path = WithoutLastNode(path);
    const EFI_HANDLE parent = LocateDevice(EFI_DEVICE_PATH_PROTOCOL::kGuid, path);
    if (parent == nullptr) break;
    bool is_child = false;
    auto name = GetControllerName(parent, disk, &is_child);
    if (is_child) return name;
  }
  return std::nullopt;
}

}  // namespace

EFI_HANDLE LocateDevice(const EFI_GUID& protocol, const DevicePath& path, PathMatch match) {
  const EFI_DEVICE_PATH_PROTOCOL* rest = path.Get();
  EFI_HANDLE device = nullptr;
  if (EFI_ERROR(gBS->LocateDevicePath(&protocol, &rest, &device))) return nullptr;
  return match == PathMatch::Prefix || DuplicateDevicePath(rest).IsEmpty() ? device : nullptr;
}

DevicePath WithoutLastNode(const DevicePath& path) {
  if (path.IsEmpty()) return path;
  return DevicePath(ByteSpan(path.Bytes().data(), path.Nodes().back().Bytes.data()));
}

bool IsSamePartition(const HARDDRIVE_DEVICE_PATH& a, const HARDDRIVE_DEVICE_PATH& b) {
  return a.PartitionNumber == b.PartitionNumber && a.SignatureType == b.SignatureType &&
         SameBytes(a.Signature, b.Signature);
}

bool IsOnUsb(EFI_HANDLE device) {
  return std::ranges::any_of(DevicePathNodes(DevicePathOfHandle(device)), [](const DevicePathNode& node) {
    return node.Is(MESSAGING_DEVICE_PATH, MSG_USB_DP);
  });
}

EFI_HANDLE TrimToBlockIoParent(EFI_HANDLE handle) {
  if (!IsPartition(handle)) return handle;
  for (DevicePath path(DevicePathOfHandle(handle)); !path.IsEmpty();) {
    path = WithoutLastNode(path);
    const EFI_HANDLE parent = LocateDevice(EFI_BLOCK_IO_PROTOCOL::kGuid, path);
    if (parent == nullptr) break;
    if (!IsPartition(parent)) return parent;
  }
  return handle;
}

// Drives report model and serial in fields of fixed width, padded with blanks, which some bus drivers join
// with '-' as they stand: "JOURNEY1          -QEMU NVMe Ctrl       -0" becomes "JOURNEY1-QEMU NVMe Ctrl-0".
std::u16string WithoutPadding(std::u16string_view name) {
  std::u16string tidy;
  for (size_t i = 0; i < name.size(); ++i) {
    const char16_t next = i + 1 < name.size() ? name[i + 1] : u'-';
    if (name[i] == u' ' && (next == u' ' || next == u'-' || tidy.empty() || tidy.back() == u'-')) continue;
    tidy += name[i];
  }
  return tidy;
}

// The drive's own report names its model alone; a bus driver's name may add serial and namespace to it.
// Failing both, the driver of the disk itself may be that of a file system that lies on it, and names only
// itself.
std::u16string GetDiskName(EFI_HANDLE disk) {
  disk = TrimToBlockIoParent(disk);
  auto name = GetReportedModel(disk);
  if (!name) name = GetNameFromBus(disk);
  if (!name) name = GetControllerName(disk);
  return WithoutPadding(name.value_or(u"")).substr(0, kLongestDiskName);
}

std::u16string WithoutTrailingBlanks(std::u16string_view text) {
  return std::u16string(text.substr(0, text.find_last_not_of(u' ') + 1));
}
