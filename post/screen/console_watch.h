// Waiting for the console and graphics protocols, whose arrival brings the POST screen up.
#pragma once

#include "platform/uefi/status.h"

// On failure no notification stays registered.
EFI_STATUS RegisterConsoleProtocolNotifies();
