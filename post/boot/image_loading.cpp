#include "post/boot/image_loading.h"

#include "platform/support/disks.h"
#include "platform/support/pool.h"
#include "platform/support/protocols.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/simple_file_system.h"
#include "post/boot/path_kinds.h"
#include "post/boot/security_violation.h"
#include "post/boot/short_paths.h"
#include "post/health/boot_device_repair.h"

namespace {

EFI_STATUS LoadOrReport(const DevicePath& path, EFI_HANDLE& image) {
  const EFI_STATUS status = LoadImageForBoot(path, image);
  ReportImageLoadDenied(status);
  return status;
}

// A read makes the driver notice a medium that was changed since the last one.
void RefreshMedium(EFI_HANDLE device) {
  auto* block_io = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(device);
  if (block_io == nullptr) return;
  if (const auto block = Buffer::Allocate(block_io->Media->BlockSize)) {
    block_io->ReadBlocks(block_io, block_io->Media->MediaId, 0, block->size(), block->data());
  }
}

// The first of the paths that loads. A refusal tells more than an absence.
EFI_STATUS LoadFirstOf(std::span<const DevicePath> paths, EFI_HANDLE& image) {
  EFI_STATUS status = EFI_NOT_FOUND;
  for (const DevicePath& path : paths) {
    const EFI_STATUS tried = LoadOrReport(path, image);
    if (!EFI_ERROR(tried)) return tried;
    if (status == EFI_NOT_FOUND) status = tried;
  }
  return status;
}

// A path to a whole disk, as the platform makes for each drive, has its loader on one of the partitions.
EFI_STATUS LoadRemovableMediaFile(const DevicePath& path, EFI_HANDLE& image) {
  const EFI_HANDLE stick = FindUsbBootDevice(path);
  std::vector<DevicePath> files;
  for (const EFI_HANDLE volume : stick != nullptr ? std::vector{stick} : FindMediumVolumes(path)) {
    RefreshMedium(volume);
    files.push_back(CreateFileDevicePath(volume, kRemovableMediaBootFile));
  }
  return LoadFirstOf(files, image);
}

}  // namespace

EFI_STATUS LoadImageForBoot(const DevicePath& path, EFI_HANDLE& image) {
  image = nullptr;
  const EFI_STATUS status = gBS->LoadImage(true, gImageHandle, path.Get(), nullptr, 0, &image);
  if (status == EFI_SECURITY_VIOLATION && image != nullptr) gBS->UnloadImage(image);
  if (EFI_ERROR(status)) image = nullptr;
  return status;
}

EFI_STATUS LoadBootTarget(const DevicePath& path, EFI_HANDLE& image) {
  // Such a path names no device: there is none to repair, and no medium to fall back on.
  if (IsShortFilePath(path.Bytes())) return LoadFirstOf(ExpandFileDevicePath(path), image);
  const DevicePath full_path = ExpandHardDriveDevicePath(path).value_or(path);
  EFI_STATUS status = LoadOrReport(full_path, image);
  if (EFI_ERROR(status) && !EFI_ERROR(RepairBootDeviceDriverHealth(full_path)))
    status = LoadOrReport(full_path, image);
  return EFI_ERROR(status) ? LoadRemovableMediaFile(full_path, image) : status;
}
