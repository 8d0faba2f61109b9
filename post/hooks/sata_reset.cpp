#include "post/hooks/sata_reset.h"

#include "platform/protocols/hdd_security.h"
#include "platform/protocols/sata_device_list.h"
#include "platform/support/protocols.h"

namespace {

constexpr uint8_t kSetFeatures = 0xEF;
constexpr uint8_t kDisableSataFeature = 0x90;

bool WouldStayUnlocked(const SATA_DEVICE& device) {
  constexpr uint16_t kNotSerial = 0xFFFF;
  const uint16_t* words = device.IdentifyData;
  return words[kIdentifySataCapabilities] != kNotSerial &&
         (words[kIdentifySataFeatures] & 1 << kSataSettingsPreservation) != 0 &&
         (words[kIdentifySecurityStatus] & (kHddSecurityEnabled | kHddLocked)) == kHddSecurityEnabled;
}

}  // namespace

void DisableSataSettingsPreservation() {
  constexpr ATA_COMMAND_BLOCK kCommand{.Command = kSetFeatures,
                                       .Features = kDisableSataFeature,
                                       .SectorCount = kSataSettingsPreservation,
                                       .Device = 0,
                                       .Lba = 0};
  for (const EFI_HANDLE handle : LocateHandles<SATA_DEVICE_LIST_PROTOCOL>()) {
    const auto* controller = HandleProtocol<SATA_DEVICE_LIST_PROTOCOL>(handle);
    if (controller == nullptr) continue;
    for (SATA_DEVICE* device = controller->FirstDevice; device != nullptr; device = device->Next) {
      if (WouldStayUnlocked(*device)) controller->ExecuteNonDataCommand(device, &kCommand);
    }
  }
}
