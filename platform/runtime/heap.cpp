// malloc and operator new, on a heap of the platform's pages: the platform's pool is slow for the many small
// blocks of the toolkit and the forms.
#include <cstdlib>
#include <new>

#include "platform/support/page_heap.h"
#include "platform/support/pool.h"

namespace {

// Notify functions allocate too, and the timer interrupt is their only way into the middle of other code.
class InterruptsOff {
 public:
  InterruptsOff() { asm volatile("pushfq; pop %0; cli" : "=r"(flags_) : : "memory"); }
  ~InterruptsOff() { asm volatile("push %0; popfq" : : "r"(flags_) : "memory", "cc"); }

 private:
  uint64_t flags_;
};

PageHeap<InterruptsOff> gHeap;

}  // namespace

extern "C" void* malloc(size_t size) {
  return gHeap.Allocate(size);
}

extern "C" void free(void* memory) {
  if (memory != nullptr) gHeap.Free(memory);
}

extern "C" void* calloc(size_t count, size_t size) {
  size_t total = 0;
  void* memory = __builtin_mul_overflow(count, size, &total) ? nullptr : malloc(total);
  return memory != nullptr ? std::memset(memory, 0, total) : nullptr;
}

extern "C" void* realloc(void* memory, size_t size) {
  if (memory == nullptr) return malloc(size);
  const size_t capacity = decltype(gHeap)::Capacity(memory);
  if (size <= capacity) return memory;
  void* grown = malloc(size);
  if (grown == nullptr) return nullptr;
  std::memcpy(grown, memory, capacity);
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
