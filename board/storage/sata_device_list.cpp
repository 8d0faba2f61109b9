#include "board/storage/sata_device_list.h"

#include <utility>

#include "board/console/status_log.h"
#include "board/storage/drives.h"
#include "platform/protocols/sata_device_list.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/uefi/disk_info.h"

namespace board {
namespace {

EFI_STATUS ExecuteNonDataCommand(SATA_DEVICE* device, const ATA_COMMAND_BLOCK* command) {
  Log(FormatText(u"drive %d: command %02X, features %02X, count %d", device->Port, command->Command,
                 command->Features, command->SectorCount));
  return EFI_SUCCESS;
}

std::vector<SATA_DEVICE> gDevices;
SATA_DEVICE_LIST_PROTOCOL gDeviceList{nullptr, ExecuteNonDataCommand};

// The drive's own identify data, with the features that the board simulates added.
SATA_DEVICE Identify(EFI_HANDLE drive, uint16_t port) {
  SATA_DEVICE device{nullptr, port, {}};
  uint32_t size = sizeof(device.IdentifyData);
  if (auto* disk_info = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(drive))
    disk_info->Identify(disk_info, device.IdentifyData, &size);
  device.IdentifyData[kIdentifySataFeatures] |= 1 << kSataSettingsPreservation;
  return device;
}

}  // namespace

// The list is made anew at each start, from the drives present now.
void InstallSataDeviceList() {
  gDevices.clear();
  gDeviceList.FirstDevice = nullptr;
  for (const EFI_HANDLE drive : ListDrives()) {
    if (const auto port = SataPortOf(drive)) gDevices.push_back(Identify(drive, *port));
  }
  for (size_t i = gDevices.size(); i-- > 0;)
    gDevices[i].Next = std::exchange(gDeviceList.FirstDevice, &gDevices[i]);
  InstallProtocolOnNewHandle(gDeviceList);
}

void SetSataSecurityStatus(uint16_t port, uint16_t status) {
  for (SATA_DEVICE& device : gDevices) {
    if (device.Port == port) device.IdentifyData[kIdentifySecurityStatus] = status;
  }
}

}  // namespace board
