// Where a variable really lives: in the platform's variable store, or with the driver that declared it.
#pragma once

#include "engine/data/variable_indexes.h"
#include "platform/support/pool.h"

bool IsEfiVariable(VariableIndex index);

// The stored value; empty when it cannot be read. For a variable without storage, the cached one.
Buffer GetVariableByIndex(VariableIndex index);

// Leaves the cache alone. Succeeds without writing for a variable that is never written.
EFI_STATUS WriteVariableToStorage(VariableIndex index, ByteSpan value);

// Whether a failed write is no loss: the driver has gone, or it declares the store only as scratch space for
// its callbacks and the user has not written to it. `stored` is what reading it gave.
bool IsMissingStore(VariableIndex index, ByteSpan stored, EFI_STATUS write_status);
