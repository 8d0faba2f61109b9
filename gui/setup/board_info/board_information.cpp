#include "gui/setup/board_info/board_information.h"

#include "generated/board_variables.h"
#include "gui/setup/board_info/storage_list.h"
#include "gui/setup/fan/fan_profiles.h"
#include "platform/support/working_settings.h"

void InitBoardInformation() {
  if (LocateProtocol<SETUP_SERVICES_PROTOCOL>() == nullptr) return;
  LoadFanProfiles();
  BuildStorageDeviceList();
}

bool IsSetupByte450Zero() {
  const auto* setup = WorkingSettings<SETUP_VARIABLE>();
  return setup != nullptr && setup->PageAnimationDisabled == 0;
}
