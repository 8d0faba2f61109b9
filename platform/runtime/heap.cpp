// malloc and operator new on the pool. The pool aligns to 8 bytes and is slow, so blocks are aligned to 16
// here, and freed small ones are kept for the next request of their size.
#include <cstdlib>
#include <new>

#include "platform/support/pool.h"

namespace {

constexpr size_t kAlignment = 16;
constexpr size_t kLargestKeptBlock = 512;
constexpr size_t kMostKeptBytes = size_t{1} << 20;

// Lies right in front of the memory handed out.
struct alignas(kAlignment) BlockHeader {
  void* PoolMemory;
  size_t Capacity;
};

struct KeptBlock {
  KeptBlock* Next;
};

KeptBlock* gKeptBlocks[kLargestKeptBlock / kAlignment + 1];
size_t gKeptBytes;

// Notify functions allocate too, and the timer interrupt is their only way into the middle of other code.
class InterruptsOff {
 public:
  InterruptsOff() { asm volatile("pushfq; pop %0; cli" : "=r"(flags_) : : "memory"); }
  ~InterruptsOff() { asm volatile("push %0; popfq" : : "r"(flags_) : "memory", "cc"); }

 private:
  uint64_t flags_;
};

BlockHeader& HeaderOf(void* memory) {
  return static_cast<BlockHeader*>(memory)[-1];
}

void* TakeKeptBlock(size_t capacity) {
  if (capacity > kLargestKeptBlock) return nullptr;
  const InterruptsOff guard;
  KeptBlock*& first = gKeptBlocks[capacity / kAlignment];
  if (first == nullptr) return nullptr;
  gKeptBytes -= capacity;
  return std::exchange(first, first->Next);
}

bool KeepBlock(void* memory, size_t capacity) {
  if (capacity > kLargestKeptBlock || gKeptBytes >= kMostKeptBytes) return false;
  const InterruptsOff guard;
  KeptBlock*& first = gKeptBlocks[capacity / kAlignment];
  first = new (memory) KeptBlock{first};
  gKeptBytes += capacity;
  return true;
}

}  // namespace

extern "C" void* malloc(size_t size) {
  if (size > PTRDIFF_MAX) return nullptr;
  const size_t capacity = AlignUp(std::max<size_t>(size, 1), kAlignment);
  if (void* kept = TakeKeptBlock(capacity)) return kept;
  void* pool_memory = AllocatePoolMemory(capacity + sizeof(BlockHeader) + kAlignment / 2);
  if (pool_memory == nullptr) return nullptr;
  auto* header =
      reinterpret_cast<BlockHeader*>(AlignUp(reinterpret_cast<uintptr_t>(pool_memory), kAlignment));
  *header = {pool_memory, capacity};
  return header + 1;
}

extern "C" void free(void* memory) {
  if (memory != nullptr && !KeepBlock(memory, HeaderOf(memory).Capacity))
    gBS->FreePool(HeaderOf(memory).PoolMemory);
}

extern "C" void* calloc(size_t count, size_t size) {
  size_t total = 0;
  void* memory = __builtin_mul_overflow(count, size, &total) ? nullptr : malloc(total);
  return memory != nullptr ? std::memset(memory, 0, total) : nullptr;
}

extern "C" void* realloc(void* memory, size_t size) {
  if (memory == nullptr) return malloc(size);
  if (size <= HeaderOf(memory).Capacity) return memory;
  void* grown = malloc(size);
  if (grown == nullptr) return nullptr;
  std::memcpy(grown, memory, HeaderOf(memory).Capacity);
  free(memory);
  return grown;
}

const std::nothrow_t std::nothrow{};

void* operator new(size_t size) {
  void* memory = malloc(size);
  if (memory == nullptr) StopWithMessage(u"out of memory");
  return memory;
}

void* operator new[](size_t size) {
  return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return malloc(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return malloc(size);
}
void operator delete(void* memory) noexcept {
  free(memory);
}
void operator delete[](void* memory) noexcept {
  free(memory);
}
void operator delete(void* memory, size_t) noexcept {
  free(memory);
}
void operator delete[](void* memory, size_t) noexcept {
  free(memory);
}
