// The driver's entry point.
#pragma once

#include "platform/uefi/system_table.h"

// Reads the setup data and the variables and installs the driver's protocols. Nothing draws or waits here.
// On failure nothing stays registered or installed, since the platform then unloads the image.
EFI_STATUS SetupEngineEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);
