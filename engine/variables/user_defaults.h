// The user's own defaults: a snapshot of the working values, kept in one variable.
#pragma once

#include "engine/data/variable_indexes.h"
#include "platform/support/bytes.h"
#include "platform/uefi/status.h"

EFI_STATUS SaveUserDefaults();

// Into the working cache; nothing is stored before the next save.
void RestoreUserDefaults();

// The variable's value inside the bytes of a snapshot; empty when it has none there.
MutableByteSpan FindUserDefault(MutableByteSpan snapshot, VariableIndex index);
