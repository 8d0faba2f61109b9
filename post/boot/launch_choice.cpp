// The callers of LaunchBootOption: an option by number, an entry of the boot list, or a file.
#include "engine/hooks.h"
#include "engine/text/screen_buffer.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "platform/uefi/firmware_volume2.h"
#include "platform/uefi/simple_file_system.h"
#include "post/boot/launch.h"
#include "post/flow/boot_flow.h"
#include "post/legacy/bbs_priorities.h"

namespace {

constexpr char16_t kBootCurrentName[] = u"BootCurrent";

EFI_STATUS LaunchAsCurrent(const BOOT_OPTION& option) {
  WriteVariable(kBootCurrentName, EFI_GLOBAL_VARIABLE, kVariableRuntime, BytesOf(option.Number));
  const EFI_STATUS status =
      LaunchBootOption(DevicePath(option.DevicePath), option.OptionalData, ReportFailure::Yes);
  DeleteVariable(kBootCurrentName, EFI_GLOBAL_VARIABLE);
  return status;
}

template <typename MakePath>
EFI_STATUS LaunchFromFirstThatStarts(const EFI_GUID& protocol, MakePath make_path) {
  EFI_STATUS status = EFI_UNSUPPORTED;
  for (const EFI_HANDLE handle : LocateHandles(protocol)) {
    if (DevicePathOfHandle(handle).empty()) continue;
    status = LaunchBootOption(make_path(handle), {}, ReportFailure::No);
    if (!EFI_ERROR(status)) break;
  }
  return status;
}

}  // namespace

std::optional<uint16_t> ReadBootCurrent() {
  return ReadVariableAs<uint16_t>(kBootCurrentName, EFI_GLOBAL_VARIABLE);
}

EFI_STATUS BootOptionByNumber(uint16_t number, std::span<const uint16_t> order) {
  const BOOT_OPTION* option = FindBootOption(number);
  if (option == nullptr) return EFI_NOT_FOUND;
  if (gBootFlowValue != BOOT_FLOW_SHORT_PATH) SetBbsPriorities(*option, order);
  return LaunchAsCurrent(*option);
}

EFI_STATUS LaunchBootListEntry(size_t entry, BootListOrder order) {
  CallHook(HOOK_BOOT_BY_POSITION);
  if (gBootOptions.empty()) return EFI_NOT_FOUND;
  const auto found = FindBootListEntry(entry, order);
  if (!found) return EFI_OUT_OF_RESOURCES;
  const BOOT_OPTION& option = *found->Option;
  if (option.IsLegacy() && EFI_ERROR(SetBbsPriorityForDevice(option, found->Member))) return EFI_UNSUPPORTED;

  // A target writes its text over whatever the screen holds, a network loader even while it loads.
  ClearGraphicsScreen();
  ClearConsole();
  EFI_HANDLE marker = nullptr;
  gBS->InstallProtocolInterface(&marker, &BOOT_LIST_LAUNCH_GUID, EFI_NATIVE_INTERFACE, nullptr);
  const EFI_STATUS status = LaunchAsCurrent(option);
  gBS->UninstallProtocolInterface(marker, &BOOT_LIST_LAUNCH_GUID, nullptr);
  return status;
}

EFI_STATUS LaunchFvFile(const EFI_GUID& file) {
  return LaunchFromFirstThatStarts(EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid, [&file](EFI_HANDLE volume) {
    return AppendDevicePathNode(DevicePathOfHandle(volume), MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP,
                                BytesOf(file));
  });
}

EFI_STATUS LaunchFileOnAnyFileSystem(std::u16string_view file_path) {
  return LaunchFromFirstThatStarts(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, [file_path](EFI_HANDLE volume) {
    return CreateFileDevicePath(volume, file_path);
  });
}
