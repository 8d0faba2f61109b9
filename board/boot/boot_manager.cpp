#include "board/boot/boot_manager.h"

#include "board/console/console_control.h"
#include "board/console/status_log.h"
#include "platform/protocols/post_manager.h"
#include "platform/support/protocols.h"

namespace board {
namespace {

BOOT_MANAGER_PROTOCOL gBootManager{RunBootManager};

void ConnectAllDevices() {
  for (const EFI_HANDLE handle : LocateAllHandles()) gBS->ConnectController(handle, nullptr, nullptr, true);
}

}  // namespace

void InstallBootManager() {
  InstallProtocolOnNewHandle(gBootManager);
}

EFI_STATUS RunBootManager() {
  auto* post_manager = LocateProtocol<POST_MANAGER_PROTOCOL>();
  if (post_manager == nullptr) return EFI_NOT_FOUND;
  ConnectAllDevices();
  // The last of the console protocols: the POST screen comes up on it, with every keyboard connected.
  Log(u"board: ready");
  InstallConsoleControl();
  return post_manager->RunPostAndBoot();
}

}  // namespace board
