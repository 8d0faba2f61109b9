// Optional services through which platform drivers follow POST and the boot.
#pragma once

#include "platform/uefi/base.h"

struct POST_POLL_NOTIFY_PROTOCOL {
  static constexpr EFI_GUID kGuid = "C7D5F90C-142D-4378-9CEA-50999C883913"_guid;

  void* Reserved;
  // At each poll of the POST keys.
  EFI_STATUS (*Poll)(POST_POLL_NOTIFY_PROTOCOL* This, BOOLEAN Final);
};

struct BOOT_EVENT_NOTIFY_PROTOCOL {
  static constexpr EFI_GUID kGuid = "A33319B5-8EE1-45E0-8C9F-809F5B0902CC"_guid;

  // Around the start of a UEFI boot target.
  EFI_STATUS (*BeforeBoot)();
  EFI_STATUS (*AfterBoot)();
};

// An event group, signalled once the POST screen is up and keys can be read.
inline constexpr EFI_GUID CONSOLE_INPUT_READY_GROUP = "1BB13967-8B24-411B-9828-18D285A9CC4D"_guid;

// Signalled with SignalProtocolEvent when the user enters setup or the boot menu, before either reads the
// boot options.
inline constexpr EFI_GUID SETUP_ENTERED_EVENT_GUID = "71202EEE-5F53-40D9-AB3D-9E0C26D96657"_guid;
