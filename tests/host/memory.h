// The machine's pool. Blocks are the host's own, so the sanitizers see overruns and leaks.
#pragma once

#include <cstddef>

namespace host {

size_t PoolBlocksInUse();

// The pool and the C++ heap together, as the firmware would draw both from the pool.
size_t BytesInUse();

// Lets `successes` more pool allocations (pool or pages) through, then fails the next `failures`.
void FailPoolAllocations(size_t successes, size_t failures = 1);

// Pool allocations and page allocations, counted from power-on.
size_t PoolAllocationsAsked();

// How many allocations FailPoolAllocations has failed since it was last called.
size_t FailedPoolAllocations();

}  // namespace host
