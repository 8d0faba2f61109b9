#include "post/boot/short_paths.h"

#include "platform/support/disks.h"
#include "platform/support/drive_reports.h"
#include "platform/support/protocols.h"
#include "platform/support/strings.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/disk_io.h"
#include "platform/uefi/partition_info.h"
#include "platform/uefi/simple_file_system.h"
#include "platform/uefi/usb_io.h"
#include "post/boot/image_loading.h"
#include "post/boot/path_kinds.h"

namespace {

bool NamesPartition(const DevicePathNode& node, const HARDDRIVE_DEVICE_PATH& wanted) {
  if (!node.Is(MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP)) return false;
  const auto partition = node.As<HARDDRIVE_DEVICE_PATH>();
  return partition && IsSamePartition(*partition, wanted);
}

bool MatchesIdentity(const DevicePathNode& node, EFI_USB_IO_PROTOCOL& usb,
                     const EFI_USB_DEVICE_DESCRIPTOR& device) {
  const auto identity = node.As<USB_WWID_DEVICE_PATH>();
  return identity && identity->VendorId == device.IdVendor && identity->ProductId == device.IdProduct &&
         TextFromBytes(node.Bytes.subspan(sizeof(USB_WWID_DEVICE_PATH))) ==
             ReadUsbString(usb, device.StrSerialNumber).value_or(u"");
}

// All ones is the wildcard.
template <typename Field>
bool MatchesField(Field wanted, Field actual) {
  return wanted == actual || wanted == static_cast<Field>(-1);
}

bool MatchesClass(const DevicePathNode& node, const EFI_USB_DEVICE_DESCRIPTOR& device) {
  const auto wanted = node.As<USB_CLASS_DEVICE_PATH>();
  return wanted && MatchesField(wanted->VendorId, device.IdVendor) &&
         MatchesField(wanted->ProductId, device.IdProduct) &&
         MatchesField(wanted->DeviceClass, device.DeviceClass) &&
         MatchesField(wanted->DeviceSubClass, device.DeviceSubClass) &&
         MatchesField(wanted->DeviceProtocol, device.DeviceProtocol);
}

bool MatchesUsbNode(const DevicePathNode& node, EFI_HANDLE handle) {
  auto* usb = HandleProtocol<EFI_USB_IO_PROTOCOL>(handle);
  EFI_USB_DEVICE_DESCRIPTOR device{};
  if (usb == nullptr || EFI_ERROR(usb->UsbGetDeviceDescriptor(usb, &device))) return false;
  return node.SubType == MSG_USB_WWID_DP ? MatchesIdentity(node, *usb, device) : MatchesClass(node, device);
}

bool HasLoadableBootFile(EFI_HANDLE volume) {
  if (HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume) == nullptr) return false;
  EFI_HANDLE image = nullptr;
  if (EFI_ERROR(LoadImageForBoot(CreateFileDevicePath(volume, kRemovableMediaBootFile), image))) return false;
  gBS->UnloadImage(image);
  return true;
}

bool IsSystemPartition(EFI_HANDLE volume) {
  const auto* info = HandleProtocol<EFI_PARTITION_INFO_PROTOCOL>(volume);
  return info != nullptr && info->System != 0;
}

}  // namespace

std::optional<DevicePath> ExpandHardDriveDevicePath(const DevicePath& path) {
  if (!IsShortHardDrivePath(path.Bytes())) return std::nullopt;
  const DevicePathNode first = path.Nodes().front();
  const auto wanted = first.As<HARDDRIVE_DEVICE_PATH>();
  if (!wanted) return std::nullopt;

  for (const EFI_HANDLE handle : LocateHandles<EFI_BLOCK_IO_PROTOCOL>()) {
    if (!HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle)->Media->LogicalPartition) continue;
    const ByteSpan way = DevicePathOfHandle(handle);
    const auto nodes = DevicePathNodes(way);
    if (!nodes.empty() && NamesPartition(nodes.back(), *wanted))
      return AppendDevicePath(way, path.Bytes().subspan(first.Bytes.size()));
  }
  return std::nullopt;
}

std::vector<DevicePath> ExpandFileDevicePath(const DevicePath& path) {
  std::vector<DevicePath> paths;
  if (!IsShortFilePath(path.Bytes())) return paths;
  for (const EFI_HANDLE volume : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    const ByteSpan way = DevicePathOfHandle(volume);
    if (!way.empty()) paths.push_back(AppendDevicePath(way, path.Bytes()));
  }
  return paths;
}

std::vector<EFI_HANDLE> FindMediumVolumes(const DevicePath& path) {
  const EFI_HANDLE medium = LocateDevice(EFI_BLOCK_IO_PROTOCOL::kGuid, path, PathMatch::Whole);
  if (medium == nullptr) {
    // A file system on no disk, such as one that a driver serves from memory.
    const EFI_HANDLE volume = LocateDevice(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, path, PathMatch::Whole);
    return volume != nullptr ? std::vector{volume} : std::vector<EFI_HANDLE>{};
  }
  const ByteSpan medium_path = DevicePathOfHandle(medium);
  std::vector<EFI_HANDLE> volumes;
  std::vector<EFI_HANDLE> other_volumes;
  for (const EFI_HANDLE volume : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    // The medium itself, or one of its partitions.
    if (StartsWithDevicePath(DevicePathOfHandle(volume), medium_path))
      (IsSystemPartition(volume) ? volumes : other_volumes).push_back(volume);
  }
  volumes.insert(volumes.end(), other_volumes.begin(), other_volumes.end());
  return volumes;
}

EFI_HANDLE FindUsbBootDevice(const DevicePath& path) {
  if (path.IsEmpty()) return nullptr;
  const DevicePathNode first = path.Nodes().front();
  if (!first.Is(MESSAGING_DEVICE_PATH, MSG_USB_WWID_DP) && !first.Is(MESSAGING_DEVICE_PATH, MSG_USB_CLASS_DP))
    return nullptr;

  for (const EFI_HANDLE device : LocateHandles<EFI_USB_IO_PROTOCOL>()) {
    if (!MatchesUsbNode(first, device)) continue;
    // The disk's partitions, or its own file system, are those who use its Disk I/O.
    for (const auto& user : OpenProtocolInformation(device, EFI_DISK_IO_PROTOCOL::kGuid)) {
      if (user.ControllerHandle != nullptr && HasLoadableBootFile(user.ControllerHandle))
        return user.ControllerHandle;
    }
  }
  return nullptr;
}
