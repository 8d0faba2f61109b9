// The platform's own way of booting on the short boot path, on which most devices were never connected.
#pragma once

#include "platform/uefi/base.h"

struct SHORT_PATH_LAUNCHER_PROTOCOL {
  static constexpr EFI_GUID kGuid = "30CB7768-ECDE-445A-BAAC-665445095522"_guid;

  EFI_STATUS (*Launch)();
};
