#include "platform/support/hob.h"

#include "platform/support/services.h"

const EFI_HOB_GENERIC_HEADER* GetHobList() {
  return static_cast<const EFI_HOB_GENERIC_HEADER*>(GetConfigurationTable(EFI_HOB_LIST_GUID));
}

namespace {

template <typename Hob>
const Hob* GetNextHob(const EFI_HOB_GENERIC_HEADER* hob, uint16_t type) {
  while (hob != nullptr && hob->HobType != EFI_HOB_TYPE_END_OF_HOB_LIST && hob->HobLength >= sizeof(*hob)) {
    hob = reinterpret_cast<const EFI_HOB_GENERIC_HEADER*>(reinterpret_cast<const uint8_t*>(hob) +
                                                          hob->HobLength);
    if (hob->HobType == type && hob->HobLength >= sizeof(Hob)) return reinterpret_cast<const Hob*>(hob);
  }
  return nullptr;
}

}  // namespace

const EFI_HOB_UEFI_CAPSULE* GetNextCapsuleHob(const EFI_HOB_GENERIC_HEADER* hob) {
  return GetNextHob<EFI_HOB_UEFI_CAPSULE>(hob, EFI_HOB_TYPE_UEFI_CAPSULE);
}

const EFI_HOB_FIRMWARE_VOLUME* GetNextFirmwareVolumeHob(const EFI_HOB_GENERIC_HEADER* hob) {
  return GetNextHob<EFI_HOB_FIRMWARE_VOLUME>(hob, EFI_HOB_TYPE_FV);
}

uint32_t GetBootMode() {
  const EFI_HOB_GENERIC_HEADER* first = GetHobList();
  if (first == nullptr || first->HobType != EFI_HOB_TYPE_HANDOFF) return BOOT_WITH_FULL_CONFIGURATION;
  return reinterpret_cast<const EFI_HOB_HANDOFF_INFO_TABLE*>(first)->BootMode;
}
