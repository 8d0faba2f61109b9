// Where a variable really lives: in the platform's variable store, or with the driver that declared it.
#pragma once

#include <map>

#include "engine/data/variable_indexes.h"
#include "platform/support/pool.h"

bool IsEfiVariable(VariableIndex index);

// The stored value; empty when it cannot be read. For a variable without storage, the cached one.
Buffer GetVariableByIndex(VariableIndex index);

// What a UEFI variable store of the forms starts with while storage lacks it: its declared size in zeros, for
// its questions' defaults to go into, so that it is saved whole. Empty for the engine's own variables and for
// a store that declares no size.
ByteVector AbsentStoreValue(VariableIndex index);

// Leaves the cache alone. Succeeds without writing for a variable that is never written.
EFI_STATUS WriteVariableToStorage(VariableIndex index, ByteSpan value);

// Whether a failed write is no loss: the driver has gone, or it declares the store only as scratch space for
// its callbacks and the user has not written to it. `stored` is what reading it gave.
bool IsMissingStore(VariableIndex index, ByteSpan stored, EFI_STATUS write_status);

// While one lives, what the drivers' stores give is kept and given again until something may have written to
// a store: setup entry reads every store for the defaults and again for the working cache, and a driver hands
// a store over as text four times its size. An inner one leaves the reads to the outermost.
class StoreReadsKept {
 public:
  StoreReadsKept();
  StoreReadsKept(const StoreReadsKept&) = delete;
  StoreReadsKept& operator=(const StoreReadsKept&) = delete;
  ~StoreReadsKept();

 private:
  std::map<VariableIndex, ByteVector> reads_;
};

// A write, a driver's callback or a hook's handler may have changed any store.
void ForgetKeptStoreReads();
