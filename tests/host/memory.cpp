#include "tests/host/memory.h"

#include <sanitizer/allocator_interface.h>
#include <sanitizer/common_interface_defs.h>

#include <atomic>
#include <unordered_set>

#include "tests/host/machine.h"
#include "tests/host/parts.h"

namespace host {
namespace {

constexpr size_t kMachineMemory = size_t{256} << 20;
constexpr uint8_t kUninitialised = 0xAF;

// The addresses are kept inverted, or the leak check would find every block reachable from here.
std::unordered_set<uintptr_t> gPoolBlocks;
std::vector<void*> gPages;
// What the process has asked for and not yet freed, to the byte. The allocator's own statistics wander by
// hundreds of kilobytes from one moment to the next, which would hide a leak.
std::atomic<int64_t> gLiveBytes;

void NoteAllocation(const volatile void*, size_t size) {
  gLiveBytes += static_cast<int64_t>(size);
}

void NoteFree(const volatile void* block) {
  gLiveBytes -= static_cast<int64_t>(__sanitizer_get_allocated_size(block));
}

// Blocks taken before this ran are counted only when they are freed, which lowers the figure by a constant.
[[maybe_unused]] const int gAllocationHooks =
    __sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteFree);

size_t gSuccessesLeft;
size_t gFailuresLeft;
size_t gFailed;
size_t gAsked;

bool InjectedFailure() {
  ++gAsked;
  if (gFailuresLeft == 0) return false;
  const bool due = gSuccessesLeft == 0;
  --(due ? gFailuresLeft : gSuccessesLeft);
  gFailed += due;
  // Shows where the driver was refused, for the one who mends it.
  if (due && std::getenv("FAILED_ALLOCATION_TRACE") != nullptr) __sanitizer_print_stack_trace();
  return due;
}

EFI_STATUS AllocatePool(EFI_MEMORY_TYPE, size_t size, void** buffer) {
  if (size > kMachineMemory || InjectedFailure()) return EFI_OUT_OF_RESOURCES;
  *buffer = std::memset(std::malloc(size), kUninitialised, size);
  gPoolBlocks.insert(~reinterpret_cast<uintptr_t>(*buffer));
  return EFI_SUCCESS;
}

EFI_STATUS FreePool(void* buffer) {
  if (gPoolBlocks.erase(~reinterpret_cast<uintptr_t>(buffer)) == 0)
    Violation("FreePool of what is no pool block");
  std::free(buffer);
  return EFI_SUCCESS;
}

EFI_STATUS AllocatePages(EFI_ALLOCATE_TYPE type, EFI_MEMORY_TYPE, size_t pages,
                         EFI_PHYSICAL_ADDRESS* address) {
  if (type == AllocateAddress) return EFI_NOT_FOUND;
  if (pages > kMachineMemory / EFI_PAGE_SIZE || InjectedFailure()) return EFI_OUT_OF_RESOURCES;
  gPages.push_back(std::aligned_alloc(EFI_PAGE_SIZE, pages * EFI_PAGE_SIZE));
  *address = reinterpret_cast<uintptr_t>(gPages.back());
  return EFI_SUCCESS;
}

EFI_STATUS FreePages(EFI_PHYSICAL_ADDRESS address, size_t) {
  auto* pages = reinterpret_cast<void*>(address);
  if (std::erase(gPages, pages) == 0) return EFI_NOT_FOUND;
  std::free(pages);
  return EFI_SUCCESS;
}

}  // namespace

// The pool outlives a power cycle: the blocks that the last machine's drivers still hold stay theirs to free.
void InstallMemoryServices(EFI_BOOT_SERVICES& services) {
  FailPoolAllocations(0, 0);
  gAsked = 0;
  services.AllocatePool = AllocatePool;
  services.FreePool = FreePool;
  services.AllocatePages = AllocatePages;
  services.FreePages = FreePages;
}

size_t PoolBlocksInUse() {
  return gPoolBlocks.size();
}

size_t BytesInUse() {
  return static_cast<size_t>(std::max<int64_t>(gLiveBytes, 0));
}

void FailPoolAllocations(size_t successes, size_t failures) {
  gSuccessesLeft = successes;
  gFailuresLeft = failures;
  gFailed = 0;
}

size_t PoolAllocationsAsked() {
  return gAsked;
}

size_t FailedPoolAllocations() {
  return gFailed;
}

}  // namespace host
