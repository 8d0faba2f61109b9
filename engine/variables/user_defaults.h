// The user's own defaults: a snapshot of the working values, kept in one variable.
#pragma once

#include "platform/uefi/status.h"

EFI_STATUS SaveUserDefaults();

// Into the working cache; nothing is stored before the next save.
void RestoreUserDefaults();
