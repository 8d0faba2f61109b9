#include "board/flash/flash_chip.h"

#include "platform/support/device_path.h"
#include "platform/support/protocols.h"

namespace board {
namespace {

// The chip's controller sits in this slot of the first PCI bus.
constexpr uint8_t kFlashSlot = 0x1D;

bool IsFlashController(EFI_HANDLE handle) {
  const auto nodes = DevicePathNodes(DevicePathOfHandle(handle));
  if (nodes.size() != 2 || !nodes[1].Is(HARDWARE_DEVICE_PATH, HW_PCI_DP)) return false;
  const auto function = nodes[1].As<PCI_DEVICE_PATH>();
  return function && function->Device == kFlashSlot;
}

}  // namespace

std::optional<FlashChip> FlashChip::Find() {
  for (const EFI_HANDLE handle : LocateHandles<EFI_DEVICE_PATH_PROTOCOL>()) {
    if (!IsFlashController(handle)) continue;
    gBS->ConnectController(handle, nullptr, nullptr, false);
    if (auto* disk = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle)) return FlashChip(*disk);
  }
  return std::nullopt;
}

EFI_STATUS FlashChip::Read(size_t offset, MutableByteSpan bytes) const {
  return disk_->ReadBlocks(disk_, disk_->Media->MediaId, offset / disk_->Media->BlockSize, bytes.size(),
                           bytes.data());
}

EFI_STATUS FlashChip::Write(size_t offset, ByteSpan bytes) const {
  const EFI_STATUS status = disk_->WriteBlocks(disk_, disk_->Media->MediaId, offset / disk_->Media->BlockSize,
                                               bytes.size(), bytes.data());
  return EFI_ERROR(status) ? status : disk_->FlushBlocks(disk_);
}

}  // namespace board
