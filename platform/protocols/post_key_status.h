// Lets other drivers learn, before the boot flow runs, whether the user has asked for setup or another flow.
#pragma once

#include "platform/uefi/base.h"

struct POST_KEY_STATUS_PROTOCOL {
  static constexpr EFI_GUID kGuid = "42544F90-B0C2-42F2-884D-2769AE6599C5"_guid;

  // Polls the keys once. EFI_NOT_READY while nothing has been asked for.
  EFI_STATUS (*GetPostKeyStatus)(BOOLEAN* SetupRequested, uint32_t* BootFlow);
  void (*StopPostKeyTimer)();
  void (*FreezeLockAllHdds)();
};
