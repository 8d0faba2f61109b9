// The platform's boot manager, as far as it is not the setup driver's job.
#pragma once

#include "platform/uefi/base.h"

namespace board {

// The loader's way into the firmware volume.
struct BOOT_MANAGER_PROTOCOL {
  static constexpr EFI_GUID kGuid = "84D3B5E0-2C6F-4A91-A7D8-0B95E1F3C672"_guid;

  EFI_STATUS (*Run)();
};

void InstallBootManager();

// Connects the devices and hands over to the post manager. EFI_NOT_FOUND when there is none.
EFI_STATUS RunBootManager();

}  // namespace board
