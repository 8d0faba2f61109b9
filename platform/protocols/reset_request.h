// Where a driver leaves its wish for a reset, to be granted once the POST screen is up.
#pragma once

#include "platform/uefi/base.h"

struct RESET_REQUEST_PROTOCOL {
  static constexpr EFI_GUID kGuid = "6CECD5BB-28B5-479A-9532-699B9A0912DE"_guid;

  uint8_t Requested;
  // An EFI_RESET_TYPE.
  uint8_t ResetType;
};
