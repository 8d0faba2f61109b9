#include "board/boot/boot_mode.h"

#include "platform/protocols/boot_flow.h"
#include "platform/support/file.h"
#include "platform/support/hob.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"

namespace board {
namespace {

Buffer gCapsule;
ByteVector gHobList;

Buffer ReadCapsule() {
  for (const EFI_HANDLE volume : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    if (auto content = File::OpenVolume(volume).Open(u"\\UPDATE.CAP").ReadAll()) return std::move(*content);
  }
  return {};
}

// The platform's own blocks are done with by now, so a short list can take their place.
void PublishHobList(uint32_t mode) {
  ByteWriter list;
  list.Write(EFI_HOB_HANDOFF_INFO_TABLE{.Header = {EFI_HOB_TYPE_HANDOFF, sizeof(EFI_HOB_HANDOFF_INFO_TABLE)},
                                        .BootMode = mode});
  if (!gCapsule.empty()) {
    list.Write(EFI_HOB_UEFI_CAPSULE{{EFI_HOB_TYPE_UEFI_CAPSULE, sizeof(EFI_HOB_UEFI_CAPSULE)},
                                    reinterpret_cast<uintptr_t>(gCapsule.data()),
                                    gCapsule.size()});
  }
  gHobList =
      list.Write(EFI_HOB_GENERIC_HEADER{EFI_HOB_TYPE_END_OF_HOB_LIST, sizeof(EFI_HOB_GENERIC_HEADER)}).Take();
  gBS->InstallConfigurationTable(&EFI_HOB_LIST_GUID, gHobList.data());
}

}  // namespace

void EnterRequestedBootMode() {
  const auto request = ReadRecordVariable<BOOT_MODE_REQUEST>();
  if (!request) return;
  DeleteVariable(BOOT_MODE_REQUEST::kName, BOOT_MODE_REQUEST::kGuid);
  if (request->Mode != BOOT_ON_FLASH_UPDATE && request->Mode != BOOT_IN_RECOVERY_MODE) return;
  if (request->Mode == BOOT_ON_FLASH_UPDATE) gCapsule = ReadCapsule();
  PublishHobList(request->Mode);
  WriteVariable(kBootFlowName, kBootFlowGuid, kVariableBootTime, BytesOf(BOOT_FLOW_FIRMWARE_UI));
}

}  // namespace board
