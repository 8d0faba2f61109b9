#include "post/boot/image_loading.h"

#include "platform/support/disks.h"
#include "platform/support/pool.h"
#include "platform/support/protocols.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/simple_file_system.h"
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

EFI_STATUS LoadRemovableMediaFile(const DevicePath& path, EFI_HANDLE& image) {
  EFI_HANDLE volume = FindUsbBootDevice(path);
  if (volume == nullptr)
    volume = LocateDevice(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, path, PathMatch::Whole);
  if (volume == nullptr) return EFI_NOT_FOUND;
  const DevicePath file = CreateFileDevicePath(volume, kRemovableMediaBootFile);
  RefreshMedium(volume);
  return LoadOrReport(file, image);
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
  const DevicePath full_path = ExpandHardDriveDevicePath(path).value_or(path);
  EFI_STATUS status = LoadOrReport(full_path, image);
  if (EFI_ERROR(status) && !EFI_ERROR(RepairBootDeviceDriverHealth(full_path)))
    status = LoadOrReport(full_path, image);
  return EFI_ERROR(status) ? LoadRemovableMediaFile(full_path, image) : status;
}
