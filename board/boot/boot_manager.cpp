#include "board/boot/boot_manager.h"

#include "board/boot/boot_mode.h"
#include "board/boot/boot_options.h"
#include "board/boot/device_connection.h"
#include "board/console/console_control.h"
#include "board/console/status_log.h"
#include "board/legacy/legacy_bios.h"
#include "board/network/network_stack.h"
#include "board/storage/drive_security.h"
#include "board/storage/sata_device_list.h"
#include "generated/board_variables.h"
#include "platform/protocols/boot_notify.h"
#include "platform/protocols/post_manager.h"
#include "platform/support/event.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "platform/uefi/driver_health.h"

namespace board {
namespace {

BOOT_MANAGER_PROTOCOL gBootManager{RunBootManager};

// The setup's driver-health page has a row for each.
void PublishHealthDriverCount() {
  using Count = HEALTH_DRIVER_COUNT_VARIABLE;
  const Count drivers{static_cast<uint16_t>(LocateHandles<EFI_DRIVER_HEALTH_PROTOCOL>().size())};
  WriteVariable(Count::kName, Count::kGuid, Count::kAttributes, BytesOf(drivers));
}

// With Fast Boot on, a start whose first boot option's volume comes up needs nothing more. One that finds no
// such volume, as the first start of a new board does, connects everything and lists the drives anew.
// Returns whether every device is connected.
bool ConnectDevicesForThisStart() {
  const ConnectionChoice choice = ReadConnectionChoice();
  DeviceConnection connection(IsNetworkStackOn());
  if (choice.FastBoot) {
    if (const auto target = FirstBootTarget()) {
      connection.ConnectFor(choice, *target);
      if (IsBootTargetConnected(*target)) {
        Log(u"board: fast boot, connected what the first boot option needs");
        return false;
      }
    }
    Log(u"board: fast boot found no volume for the first boot option; connecting every device");
  }
  connection.ConnectAll();
  return true;
}

// What Fast Boot left out, the user may want in setup or the boot menu: a new drive to boot from, the stick
// that holds an update. Both are entered by this signal, which comes before they read the boot options.
void ConnectTheRestOnSetupEntry(EFI_EVENT event, void*) {
  gBS->CloseEvent(event);
  Log(u"board: setup entered after a fast boot; connecting every device");
  DeviceConnection(IsNetworkStackOn()).ConnectAll();
  UpdateBootOptions(true);
}

void ConnectTheRestLater() {
  Event setup_entered;
  if (!EFI_ERROR(
          CreateProtocolNotifyEvent(setup_entered, SETUP_ENTERED_EVENT_GUID, ConnectTheRestOnSetupEntry)))
    setup_entered.Release();
}

}  // namespace

void InstallBootManager() {
  InstallProtocolOnNewHandle(gBootManager);
}

EFI_STATUS RunBootManager() {
  auto* post_manager = LocateProtocol<POST_MANAGER_PROTOCOL>();
  if (post_manager == nullptr) return EFI_NOT_FOUND;
  const bool every_device_connected = ConnectDevicesForThisStart();
  ApplyNetworkStackSwitch();
  EnterRequestedBootMode();
  PublishHealthDriverCount();
  InstallSataDeviceList();
  InstallLegacyBios();
  // Before the drives lock, so that a locked drive keeps its boot option.
  UpdateBootOptions(every_device_connected);
  if (!every_device_connected) ConnectTheRestLater();
  InstallDriveSecurity();
  // The last of the console protocols: the POST screen comes up on it, with every keyboard connected.
  Log(u"board: ready");
  InstallConsoleControl();
  return post_manager->RunPostAndBoot();
}

}  // namespace board
