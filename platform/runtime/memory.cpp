// The C library's memory, string and sorting functions, as far as we and our libraries use them.
// Copies and fills move 16 bytes at a time: they carry the frame buffer.
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

using Chunk [[gnu::vector_size(16), gnu::aligned(1), gnu::may_alias]] = uint8_t;

struct [[gnu::may_alias]] Run {
  Chunk Chunks[4];
};

// Each step reads before it writes, so the ranges may overlap in the direction of travel.
template <typename Unit>
void CopyUpwards(uint8_t*& to, const uint8_t*& from, size_t& size) {
  for (; size >= sizeof(Unit); size -= sizeof(Unit), to += sizeof(Unit), from += sizeof(Unit)) {
    const Unit unit = *reinterpret_cast<const Unit*>(from);
    *reinterpret_cast<Unit*>(to) = unit;
  }
}

}  // namespace

extern "C" {

void* memmove(void* destination, const void* source, size_t size) {
  auto* to = static_cast<uint8_t*>(destination);
  const auto* from = static_cast<const uint8_t*>(source);
  if (static_cast<size_t>(to - from) >= size) {
    using Word [[gnu::aligned(1), gnu::may_alias]] = uint32_t;
    CopyUpwards<Run>(to, from, size);
    for (; size >= sizeof(Chunk); size -= sizeof(Chunk), to += sizeof(Chunk), from += sizeof(Chunk)) {
      *reinterpret_cast<Chunk*>(to) = *reinterpret_cast<const Chunk*>(from);
    }
    for (; size >= sizeof(Word); size -= sizeof(Word), to += sizeof(Word), from += sizeof(Word)) {
      *reinterpret_cast<Word*>(to) = *reinterpret_cast<const Word*>(from);
    }
    CopyUpwards<uint8_t>(to, from, size);
    return destination;
  }
  while (size >= sizeof(Chunk)) {
    size -= sizeof(Chunk);
    *reinterpret_cast<Chunk*>(to + size) = *reinterpret_cast<const Chunk*>(from + size);
  }
  while (size-- != 0) to[size] = from[size];
  return destination;
}

[[gnu::alias("memmove")]] void* memcpy(void* destination, const void* source, size_t size);

void* memset(void* destination, int value, size_t size) {
  auto* to = static_cast<uint8_t*>(destination);
  const Chunk chunk = Chunk{} + static_cast<uint8_t>(value);
  for (; size >= sizeof(Run); size -= sizeof(Run), to += sizeof(Run)) {
    *reinterpret_cast<Run*>(to) = {{chunk, chunk, chunk, chunk}};
  }
  for (; size >= sizeof(Chunk); size -= sizeof(Chunk), to += sizeof(Chunk))
    *reinterpret_cast<Chunk*>(to) = chunk;
  while (size-- != 0) *to++ = static_cast<uint8_t>(value);
  return destination;
}

int memcmp(const void* first, const void* second, size_t size) {
  const auto* a = static_cast<const uint8_t*>(first);
  const auto* b = static_cast<const uint8_t*>(second);
  for (size_t i = 0; i < size; ++i) {
    if (a[i] != b[i]) return a[i] - b[i];
  }
  return 0;
}

void* memchr(const void* memory, int value, size_t size) {
  for (const auto* byte = static_cast<const uint8_t*>(memory); size != 0; --size, ++byte) {
    if (*byte == static_cast<uint8_t>(value)) return const_cast<uint8_t*>(byte);
  }
  return nullptr;
}

size_t strlen(const char* text) {
  size_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

int strncmp(const char* a, const char* b, size_t count) {
  for (; count != 0; --count, ++a, ++b) {
    if (*a != *b || *a == '\0') return static_cast<uint8_t>(*a) - static_cast<uint8_t>(*b);
  }
  return 0;
}

int strcmp(const char* a, const char* b) {
  return strncmp(a, b, SIZE_MAX);
}

char* strstr(const char* text, const char* pattern) {
  const size_t length = strlen(pattern);
  for (; strncmp(text, pattern, length) != 0; ++text) {
    if (*text == '\0') return nullptr;
  }
  return const_cast<char*>(text);
}

// An insertion sort: FreeType sorts only short lists.
void qsort(void* base, size_t count, size_t size, int (*compare)(const void*, const void*)) {
  auto* first = static_cast<uint8_t*>(base);
  for (size_t i = 1; i < count; ++i) {
    for (uint8_t* item = first + i * size; item != first && compare(item - size, item) > 0; item -= size) {
      std::swap_ranges(item - size, item, item);
    }
  }
}

}  // extern "C"
