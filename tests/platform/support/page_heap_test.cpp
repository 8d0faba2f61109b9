#include "platform/support/page_heap.h"

#include <gtest/gtest.h>

#include "tests/host/machine.h"
#include "tests/host/memory.h"

namespace {

// The machine has no interrupts to keep out.
struct NoGuard {
  NoGuard() {}
};

using Heap = PageHeap<NoGuard>;

// The heap keeps this many freed blocks of pages, of up to this many bytes and a page.
constexpr size_t kKeptBlocks = 16;
constexpr size_t kLargestKept = 64 * 1024 + EFI_PAGE_SIZE;

TEST(PageHeap, EachSizeGetsTheSmallestClassThatHoldsIt) {
  for (size_t capacity = Heap::kAlignment; capacity <= Heap::kLargestSlabBlock;
       capacity += Heap::kAlignment) {
    const size_t size_class = Heap::ClassOf(capacity);
    ASSERT_GE(Heap::ClassSize(size_class), capacity);
    if (size_class != 0) ASSERT_LT(Heap::ClassSize(size_class - 1), capacity) << capacity;
  }
  EXPECT_EQ(Heap::ClassSize(Heap::ClassOf(Heap::kLargestSlabBlock)), Heap::kLargestSlabBlock);
}

// Blocks of a tree of pages: many small ones and a few large, as a form's widgets are.
TEST(PageHeap, BlocksKeepTheirBytesAndAFreedTreeGivesItsPagesBack) {
  host::PowerOn();
  Heap heap;
  const size_t sizes[] = {1, 16, 24, 100, 256, 257, 700, 3000, 20'000, 32'768, 32'769, 200'000};
  std::vector<std::pair<uint8_t*, size_t>> blocks;
  blocks.reserve(20'000);
  const size_t bytes_before = host::BytesInUse();
  const size_t asked_before = host::PoolAllocationsAsked();
  for (int round = 0; round < 2000; ++round) {
    for (const size_t size : sizes) {
      if (size > 20'000 && round % 50 != 0) continue;
      auto* block = static_cast<uint8_t*>(heap.Allocate(size));
      ASSERT_NE(block, nullptr);
      ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % Heap::kAlignment, 0u);
      ASSERT_GE(Heap::Capacity(block), size);
      std::memset(block, static_cast<uint8_t>(blocks.size()), size);
      blocks.emplace_back(block, size);
    }
  }
  EXPECT_LT(host::PoolAllocationsAsked() - asked_before, blocks.size() / 20);
  for (size_t index = 0; index < blocks.size(); ++index) {
    const auto [block, size] = blocks[index];
    ASSERT_EQ(std::count(block, block + size, static_cast<uint8_t>(index)), static_cast<ptrdiff_t>(size));
  }
  const size_t bytes_held = host::BytesInUse() - bytes_before;
  EXPECT_GT(bytes_held, size_t{20} << 20);
  // In the order of a page tree that is taken down from its root, not the reverse of building it.
  for (size_t index = 0; index < blocks.size(); index += 2) heap.Free(blocks[index].first);
  for (size_t index = 1; index < blocks.size(); index += 2) heap.Free(blocks[index].first);
  // Only one empty slab of each size stays, and the last few freed blocks of up to 64 KiB.
  EXPECT_LT(host::BytesInUse() - bytes_before, (size_t{1} << 20) + kKeptBlocks * kLargestKept);
}

// As a list that scrolls does: each frame frees the surfaces of the rows that it leaves and makes those of
// the rows that it reaches.
TEST(PageHeap, FreedBlocksOfUpTo64KiBServeTheNextOfTheirSize) {
  host::PowerOn();
  Heap heap;
  constexpr size_t kSurface = 40'000;
  constexpr size_t kShown = 12;
  const size_t bytes_before = host::BytesInUse();
  std::vector<void*> surfaces;
  for (size_t row = 0; row < 3 * kShown; ++row) surfaces.push_back(heap.Allocate(kSurface));
  const size_t asked = host::PoolAllocationsAsked();
  for (int frame = 0; frame < 10; ++frame) {
    for (size_t row = 0; row < kShown; ++row) heap.Free(surfaces[row]);
    for (size_t row = 0; row < kShown; ++row) {
      surfaces[row] = heap.Allocate(kSurface - row * 100);
      ASSERT_GE(Heap::Capacity(surfaces[row]), kSurface - row * 100);
    }
  }
  EXPECT_EQ(host::PoolAllocationsAsked(), asked);

  // A block of another size comes from the platform, and a larger one goes back to it at once.
  void* other = heap.Allocate(60'000);
  EXPECT_EQ(host::PoolAllocationsAsked(), asked + 1);
  heap.Free(other);
  const size_t held = host::BytesInUse();
  heap.Free(heap.Allocate(kLargestKept + 1));
  EXPECT_EQ(host::BytesInUse(), held);

  // What is kept has a bound.
  for (void* surface : surfaces) heap.Free(surface);
  EXPECT_LE(host::BytesInUse() - bytes_before, kKeptBlocks * kLargestKept);
}

TEST(PageHeap, TheRoomOfAFailedRequestIsNotLost) {
  host::PowerOn();
  Heap heap;
  host::FailPoolAllocations(0, 2);
  EXPECT_EQ(heap.Allocate(40), nullptr);
  EXPECT_EQ(heap.Allocate(100'000), nullptr);
  void* block = heap.Allocate(40);
  ASSERT_NE(block, nullptr);
  heap.Free(block);
}

}  // namespace
