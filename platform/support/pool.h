// Pool memory and its owners. Ordinary objects use the C++ containers; the pool is for what crosses a
// protocol boundary, and for sizes that outside input decides, where allocation must be able to fail.
#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "platform/support/bytes.h"
#include "platform/support/services.h"

// Null on failure.
void* AllocatePoolMemory(size_t size);
void* AllocateZeroedMemory(size_t size);

// A pool copy for a caller across a protocol boundary to free; null on failure.
void* CopyToPool(ByteSpan bytes);
char16_t* DuplicateString(std::u16string_view text);

template <typename T>
void FreePoolAndNull(T*& memory) {
  if (memory != nullptr) gBS->FreePool(const_cast<std::remove_const_t<T>*>(memory));
  memory = nullptr;
}

// Owns what a platform service allocated: `PoolPtr<char16_t> results; routing->ExportConfig(routing,
// results.Out());`
template <typename T>
class PoolPtr {
 public:
  PoolPtr() = default;
  explicit PoolPtr(T* memory) : memory_(memory) {}
  PoolPtr(PoolPtr&& other) noexcept : memory_(other.Release()) {}
  PoolPtr& operator=(PoolPtr&& other) noexcept {
    std::swap(memory_, other.memory_);
    return *this;
  }
  ~PoolPtr() { FreePoolAndNull(memory_); }

  T* Get() const { return memory_; }
  T* operator->() const { return memory_; }
  explicit operator bool() const { return memory_ != nullptr; }
  T* Release() { return std::exchange(memory_, nullptr); }

  T** Out() {
    FreePoolAndNull(memory_);
    return &memory_;
  }

 private:
  T* memory_ = nullptr;
};

// Bytes in the pool that know their length. Converts to ByteSpan and MutableByteSpan.
class Buffer {
 public:
  Buffer() = default;
  // Takes over pool memory.
  Buffer(void* memory, size_t size) : memory_(static_cast<uint8_t*>(memory)), size_(size) {}
  Buffer(Buffer&& other) noexcept { *this = std::move(other); }
  Buffer& operator=(Buffer&& other) noexcept {
    memory_ = std::move(other.memory_);
    std::swap(size_, other.size_);
    return *this;
  }

  // Zero-filled; nothing when the pool has no room.
  static std::optional<Buffer> Allocate(size_t size);
  static std::optional<Buffer> CopyOf(ByteSpan bytes);

  // Keeps the leading bytes and zero-fills new ones. On failure the buffer is as it was.
  [[nodiscard]] bool Resize(size_t size);

  // Hands the pool memory over.
  uint8_t* Release() {
    size_ = 0;
    return memory_.Release();
  }

  uint8_t* data() const { return memory_.Get(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  uint8_t* begin() const { return data(); }
  uint8_t* end() const { return data() + size_; }
  uint8_t& operator[](size_t index) const { return data()[index]; }

 private:
  PoolPtr<uint8_t> memory_;
  size_t size_ = 0;
};
