#include "board/storage/drives.h"

#include "platform/support/device_path.h"
#include "platform/support/protocols.h"
#include "platform/uefi/block_io.h"

namespace board {

std::vector<EFI_HANDLE> ListDrives() {
  std::vector<EFI_HANDLE> drives = LocateHandles<EFI_BLOCK_IO_PROTOCOL>();
  std::erase_if(drives, [](EFI_HANDLE handle) {
    const EFI_BLOCK_IO_MEDIA& media = *HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle)->Media;
    const auto nodes = DevicePathNodes(DevicePathOfHandle(handle));
    return media.LogicalPartition || !media.MediaPresent || nodes.empty() ||
           nodes.back().Type != MESSAGING_DEVICE_PATH;
  });
  return drives;
}

std::optional<uint16_t> SataPortOf(EFI_HANDLE drive) {
  const auto nodes = DevicePathNodes(DevicePathOfHandle(drive));
  if (nodes.empty() || !nodes.back().Is(MESSAGING_DEVICE_PATH, MSG_SATA_DP)) return std::nullopt;
  return ByteReader(nodes.back().Data()).Read<uint16_t>();
}

}  // namespace board
