#include "board/network/network_stack.h"

#include "board/console/status_log.h"
#include "generated/board_variables.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "platform/uefi/simple_network.h"

namespace board {

bool IsNetworkStackOn() {
  const auto network = ReadRecordVariable<NETWORK_STACK_VARIABLE>();
  return network && network->Enabled == SwitchOption::Enabled;
}

void ApplyNetworkStackSwitch() {
  if (IsNetworkStackOn()) return;
  // What manages an adapter's Simple Network protocol is the stack above the adapter's own driver.
  for (const EFI_HANDLE adapter : LocateHandles<EFI_SIMPLE_NETWORK_PROTOCOL>())
    gBS->DisconnectController(adapter, nullptr, nullptr);
  Log(u"board: network stack off");
}

}  // namespace board
