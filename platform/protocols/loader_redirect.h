// Lets a platform driver divert a UEFI boot to the boot manager of a recovery system on a fixed disk.
#pragma once

#include "platform/uefi/base.h"

struct [[gnu::packed]] LOADER_REDIRECT_RECORD {
  // 1 to divert the boot.
  uint8_t Requested;
  uint8_t Reserved;
  // The name of a directory under \EFI, in UTF-16.
  uint8_t Directory[199];
};
static_assert(sizeof(LOADER_REDIRECT_RECORD) == 201);

struct LOADER_REDIRECT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "473A2909-ED0E-4A61-8792-DC3383C8C01A"_guid;

  void* Reserved;
  EFI_STATUS (*SetupEntered)();
  // The last word before the boot is diverted.
  BOOLEAN (*Confirm)();
  EFI_STATUS (*GetRequest)(LOADER_REDIRECT_RECORD* Record);
};
