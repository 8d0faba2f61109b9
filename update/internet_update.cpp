#include "update/internet_update.h"

#include "engine/variables/save_and_discard.h"
#include "generated/board_variables.h"
#include "generated/strings.h"
#include "gui/setup/dialogs/message_box.h"
#include "platform/protocols/boot_flow.h"
#include "platform/support/variables.h"
#include "update/internet/connection_page.h"
#include "update/internet/release_offer.h"

bool EnableNetworkStack() {
  auto network = ReadRecordVariable<NETWORK_STACK_VARIABLE>();
  auto setup = ReadRecordVariable<SETUP_VARIABLE>();
  if (!network || !setup) return false;
  // With legacy support, the adapter has a UEFI driver only if the policy for network ROMs says so.
  const bool has_driver =
      setup->NetworkRom == RomPolicyOption::Uefi || setup->CsmState != CsmStateOption::Enabled;
  if (network->Enabled == SwitchOption::Enabled && has_driver) return true;
  if (ShowMessageBoxByIds(STR_UPDATE_METHOD_TITLE, STR_ENABLE_NETWORK_QUESTION, MESSAGE_BOX_YES_NO) !=
      kButtonOkOrYes)
    return false;

  network->Enabled = SwitchOption::Enabled;
  setup->NetworkRom = RomPolicyOption::Uefi;
  EFI_STATUS status = UpdateRecordVariable(*network);
  if (!EFI_ERROR(status)) status = UpdateRecordVariable(*setup);
  if (!EFI_ERROR(status))
    status =
        WriteVariable(kEnterQkUpdateName, kEnterQkUpdateGuid, kVariableStoredBootTime, BytesOf(uint8_t{1}));
  if (EFI_ERROR(status)) {
    ReportSaveFailure(status);
  } else {
    gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  }
  return false;
}

void EnterInternetUpdate() {
  if (!EnableNetworkStack()) return;
  if (IsNetworkConnected()) {
    CheckBiosUpdateIndex();
  } else {
    ShowConnectionPage();
  }
}
