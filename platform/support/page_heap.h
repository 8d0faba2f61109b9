// A heap on the platform's pages, for malloc and operator new. The platform's pool is slow and keeps what is
// freed, so blocks up to 32 KiB are carved from slabs of pages, each slab for one size; a slab whose blocks
// have all come back is given back to the platform, keeping one in reserve for each size. Larger blocks have
// pages of their own; the last few of up to 64 KiB that were freed are kept for the next of their size, as a
// list that scrolls frees the surfaces of the rows that it leaves and makes those of the rows that it
// reaches.
//
// `Guard` keeps the lists whole while it lives: notify functions allocate too. The platform is called only
// outside it, because its calls may let interrupts in again.
#pragma once

#include <array>
#include <bit>
#include <cstring>
#include <new>
#include <utility>

#include "platform/support/bytes.h"
#include "platform/support/services.h"

template <typename Guard>
class PageHeap {
 public:
  static constexpr size_t kAlignment = 16;
  static constexpr size_t kLargestSlabBlock = 32 * 1024;

  // Null when the platform has no room.
  void* Allocate(size_t size) {
    if (size > PTRDIFF_MAX - EFI_PAGE_SIZE) return nullptr;
    const size_t capacity = AlignUp(std::max<size_t>(size, 1), kAlignment);
    if (capacity > kLargestSlabBlock) {
      if (void* kept = TakeKept(PagesFor(capacity + sizeof(BlockHeader)))) return kept;
      return AllocateLarge(capacity);
    }
    const size_t size_class = ClassOf(capacity);
    {
      const Guard guard;
      if (void* block = Take(size_class)) return block;
    }
    Slab* slab = NewSlab(size_class);
    if (slab == nullptr) return nullptr;
    const Guard guard;
    Link(partial_[size_class], *slab);
    return Take(size_class);
  }

  void Free(void* memory) {
    BlockHeader& header = HeaderOf(memory);
    Slab* slab = header.Slab;
    if (slab == nullptr) {
      if (BlockHeader* given_back = Keep(header))
        gBS->FreePages(reinterpret_cast<uintptr_t>(given_back), PagesOf(*given_back));
      return;
    }
    Slab* emptied = nullptr;
    {
      const Guard guard;
      if (slab->Used == slab->Count) Link(partial_[slab->Class], *slab);
      slab->Free = new (&header) FreeBlock{slab->Free};
      if (--slab->Used == 0) {
        Unlink(partial_[slab->Class], *slab);
        emptied = std::exchange(reserve_[slab->Class], slab);
      }
    }
    if (emptied != nullptr) gBS->FreePages(reinterpret_cast<uintptr_t>(emptied), emptied->Pages);
  }

  // What the block can hold, at least the size asked for.
  static size_t Capacity(void* memory) { return HeaderOf(memory).Capacity; }

  static constexpr size_t ClassSize(size_t size_class) {
    if (size_class < kSmallClasses) return (size_class + 1) * kAlignment;
    const size_t step = size_class - kSmallClasses;
    const size_t power = kLargestSmallBlock << (step / kStepsPerDoubling);
    return power + power / kStepsPerDoubling * (step % kStepsPerDoubling + 1);
  }

  static constexpr size_t ClassOf(size_t capacity) {
    if (capacity <= kLargestSmallBlock) return capacity / kAlignment - 1;
    const size_t power = std::bit_floor(capacity - 1);
    const size_t step = power / kStepsPerDoubling;
    const size_t doublings = std::countr_zero(power) - std::countr_zero(kLargestSmallBlock);
    return kSmallClasses + doublings * kStepsPerDoubling + (capacity - power + step - 1) / step - 1;
  }

 private:
  // Multiples of 16 up to 256, then four sizes for each doubling.
  static constexpr size_t kLargestSmallBlock = 256;
  static constexpr size_t kSmallClasses = kLargestSmallBlock / kAlignment;
  static constexpr size_t kStepsPerDoubling = 4;
  static constexpr size_t kClasses = ClassOf(kLargestSlabBlock) + 1;
  static constexpr size_t kSmallestSlab = 64 * 1024;
  static constexpr size_t kFewestBlocksInSlab = 4;
  static constexpr size_t kLargestKeptBlock = 64 * 1024;
  static constexpr size_t kKeptBlocks = 16;

  struct Slab;

  // Lies right in front of the memory handed out.
  struct alignas(kAlignment) BlockHeader {
    Slab* Slab;  // null for a block of pages of its own
    size_t Capacity;
  };

  struct FreeBlock {
    FreeBlock* Next;
  };

  static constexpr size_t kMostKeptPages =
      (kLargestKeptBlock + sizeof(BlockHeader) + EFI_PAGE_SIZE - 1) / EFI_PAGE_SIZE;

  // At the start of its pages; its blocks follow.
  struct alignas(kAlignment) Slab {
    Slab* Next;
    Slab* Previous;
    FreeBlock* Free;
    size_t Pages;
    uint32_t Class;
    uint32_t Count;
    uint32_t Used;
    // The blocks from the first that have been handed out at least once.
    uint32_t Carved;
  };

  static BlockHeader& HeaderOf(void* memory) { return static_cast<BlockHeader*>(memory)[-1]; }
  static size_t PagesFor(size_t bytes) { return (bytes + EFI_PAGE_SIZE - 1) / EFI_PAGE_SIZE; }
  // Of a block of pages of its own.
  static size_t PagesOf(const BlockHeader& header) { return PagesFor(header.Capacity + sizeof(BlockHeader)); }

  // A kept block of exactly so many pages, or null.
  void* TakeKept(size_t pages) {
    if (pages > kMostKeptPages) return nullptr;
    const Guard guard;
    for (BlockHeader*& kept : kept_) {
      if (kept != nullptr && PagesOf(*kept) == pages) return std::exchange(kept, nullptr) + 1;
    }
    return nullptr;
  }

  // Keeps a freed block of pages in the place of the one kept longest, and returns what is to go back to the
  // platform: that one, the block itself when it is too large to keep, or null.
  BlockHeader* Keep(BlockHeader& header) {
    if (PagesOf(header) > kMostKeptPages) return &header;
    const Guard guard;
    BlockHeader* oldest = std::exchange(kept_[next_kept_], &header);
    next_kept_ = (next_kept_ + 1) % kKeptBlocks;
    return oldest;
  }

  static size_t BlockSize(size_t size_class) { return ClassSize(size_class) + sizeof(BlockHeader); }

  static void* Hand(BlockHeader* header, Slab* slab, size_t capacity) {
    *header = {slab, capacity};
    return header + 1;
  }

  static void* AllocateLarge(size_t capacity) {
    EFI_PHYSICAL_ADDRESS address = 0;
    const size_t pages = PagesFor(capacity + sizeof(BlockHeader));
    if (EFI_ERROR(gBS->AllocatePages(AllocateAnyPages, EfiBootServicesData, pages, &address))) return nullptr;
    return Hand(reinterpret_cast<BlockHeader*>(address), nullptr,
                pages * EFI_PAGE_SIZE - sizeof(BlockHeader));
  }

  static Slab* NewSlab(size_t size_class) {
    const size_t block = BlockSize(size_class);
    const size_t blocks = std::max(kFewestBlocksInSlab, kSmallestSlab / block);
    const size_t pages = PagesFor(sizeof(Slab) + blocks * block);
    EFI_PHYSICAL_ADDRESS address = 0;
    if (EFI_ERROR(gBS->AllocatePages(AllocateAnyPages, EfiBootServicesData, pages, &address))) return nullptr;
    const auto count = static_cast<uint32_t>((pages * EFI_PAGE_SIZE - sizeof(Slab)) / block);
    return new (reinterpret_cast<void*>(address))
        Slab{.Pages = pages, .Class = static_cast<uint32_t>(size_class), .Count = count};
  }

  static void Link(Slab*& first, Slab& slab) {
    slab.Previous = nullptr;
    slab.Next = std::exchange(first, &slab);
    if (slab.Next != nullptr) slab.Next->Previous = &slab;
  }

  static void Unlink(Slab*& first, Slab& slab) {
    (slab.Previous != nullptr ? slab.Previous->Next : first) = slab.Next;
    if (slab.Next != nullptr) slab.Next->Previous = slab.Previous;
    slab.Next = slab.Previous = nullptr;
  }

  void* Take(size_t size_class) {
    if (partial_[size_class] == nullptr) {
      Slab* reserve = std::exchange(reserve_[size_class], nullptr);
      if (reserve == nullptr) return nullptr;
      Link(partial_[size_class], *reserve);
    }
    Slab& slab = *partial_[size_class];
    BlockHeader* header = nullptr;
    if (slab.Free != nullptr) {
      header = reinterpret_cast<BlockHeader*>(std::exchange(slab.Free, slab.Free->Next));
    } else {
      auto* blocks = reinterpret_cast<uint8_t*>(&slab + 1);
      header = reinterpret_cast<BlockHeader*>(blocks + size_t{slab.Carved++} * BlockSize(size_class));
    }
    if (++slab.Used == slab.Count) Unlink(partial_[size_class], slab);
    return Hand(header, &slab, ClassSize(size_class));
  }

  // Slabs with a block to give, and an empty one kept for each size.
  std::array<Slab*, kClasses> partial_{};
  std::array<Slab*, kClasses> reserve_{};
  // Freed blocks of pages of their own, and the place of the one kept longest.
  std::array<BlockHeader*, kKeptBlocks> kept_{};
  size_t next_kept_ = 0;
};
