// The Config Access protocol of the board's formset: its buffer stores, which are kept in variables.
#pragma once

#include "platform/support/bytes.h"
#include "platform/uefi/base.h"

namespace board {

// `device_path` is the handle's, and stays where it is.
void InstallConfigAccess(EFI_HANDLE driver, ByteSpan device_path);

}  // namespace board
