// One of the board's variables, as generated/board_stores.h lists them.
#pragma once

#include <initializer_list>

#include "platform/support/bytes.h"
#include "platform/uefi/base.h"

namespace board {

struct Store {
  const char16_t* Name;
  EFI_GUID Guid;
  uint32_t Attributes;
  ByteSpan Defaults;
};

}  // namespace board
