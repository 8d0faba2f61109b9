// What an image supplies to the runtime library.
#pragma once

#include "platform/uefi/system_table.h"

// Called once the service tables are kept and the global objects are constructed.
EFI_STATUS ImageMain(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);
