#include "platform/support/pool.h"

void* AllocatePoolMemory(size_t size) {
  void* memory = nullptr;
  return EFI_ERROR(gBS->AllocatePool(EfiBootServicesData, size, &memory)) ? nullptr : memory;
}

void* AllocateZeroedMemory(size_t size) {
  void* memory = AllocatePoolMemory(size);
  if (memory != nullptr) std::memset(memory, 0, size);
  return memory;
}

void* CopyToPool(ByteSpan bytes) {
  auto* copy = static_cast<uint8_t*>(AllocatePoolMemory(bytes.size()));
  if (copy != nullptr) CopyBytes({copy, bytes.size()}, bytes);
  return copy;
}

char16_t* DuplicateString(std::u16string_view text) {
  auto* copy = static_cast<char16_t*>(AllocateZeroedMemory((text.size() + 1) * sizeof(char16_t)));
  if (copy != nullptr) text.copy(copy, text.size());
  return copy;
}

std::optional<Buffer> Buffer::Allocate(size_t size) {
  if (size == 0) return Buffer();
  void* memory = AllocateZeroedMemory(size);
  if (memory == nullptr) return std::nullopt;
  return Buffer(memory, size);
}

std::optional<Buffer> Buffer::CopyOf(ByteSpan bytes) {
  auto copy = Allocate(bytes.size());
  if (copy) CopyBytes(*copy, bytes);
  return copy;
}

bool Buffer::Resize(size_t size) {
  if (size <= size_) {
    size_ = size;
    return true;
  }
  auto grown = Allocate(size);
  if (!grown) return false;
  CopyBytes(*grown, *this);
  *this = std::move(*grown);
  return true;
}
