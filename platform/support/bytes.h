// The one bounded reader for all outside bytes, and its counterpart for building records and packets.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

using ByteSpan = std::span<const uint8_t>;
using MutableByteSpan = std::span<uint8_t>;
using ByteVector = std::vector<uint8_t>;

// A type that is nothing but its bytes: a number, a packed record or an array of them.
template <typename T>
concept PlainData = std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>;

template <PlainData T>
ByteSpan BytesOf(const T& value) {
  return {reinterpret_cast<const uint8_t*>(&value), sizeof(T)};
}

template <PlainData T>
MutableByteSpan MutableBytesOf(T& value) {
  return {reinterpret_cast<uint8_t*>(&value), sizeof(T)};
}

// The bytes of the elements of a vector, span or string (without its terminator).
template <typename Container>
ByteSpan BytesOfElements(const Container& elements) {
  return {reinterpret_cast<const uint8_t*>(std::data(elements)),
          std::size(elements) * sizeof(*std::data(elements))};
}

inline ByteVector ToVector(ByteSpan bytes) {
  return {bytes.begin(), bytes.end()};
}

// Copies as much as both sides hold, and returns that count. The two may overlap.
inline size_t CopyBytes(MutableByteSpan to, ByteSpan from) {
  const size_t count = std::min(to.size(), from.size());
  if (count != 0) std::memmove(to.data(), from.data(), count);
  return count;
}

// A copy that is cut or padded with zeros to `size`.
inline ByteVector FitBytes(ByteSpan bytes, size_t size) {
  ByteVector fitted(size);
  CopyBytes(fitted, bytes);
  return fitted;
}

// As much as there is of the `count` bytes at `offset`.
template <typename Byte>
std::span<Byte> SliceBytes(std::span<Byte> bytes, size_t offset, size_t count = SIZE_MAX) {
  const auto rest = bytes.subspan(std::min(offset, bytes.size()));
  return rest.first(std::min(count, rest.size()));
}

inline bool SameBytes(ByteSpan a, ByteSpan b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

// Zeroes a secret in a way that the optimiser cannot drop.
void WipeBytes(MutableByteSpan bytes);

// `alignment` is a power of two.
constexpr size_t AlignUp(size_t value, size_t alignment) {
  return (value + alignment - 1) & ~(alignment - 1);
}

// A read past the end yields zeros or nothing and fails the reader for good, so a parser reads all its
// fields and asks Ok() once.
class ByteReader {
 public:
  explicit ByteReader(ByteSpan bytes) : bytes_(bytes) {}

  bool Ok() const { return ok_; }
  bool AtEnd() const { return Remaining() == 0; }
  size_t Position() const { return position_; }
  size_t Remaining() const { return bytes_.size() - position_; }

  void Fail() {
    ok_ = false;
    position_ = bytes_.size();
  }

  ByteSpan Bytes(size_t count) {
    if (count > Remaining()) {
      Fail();
      return {};
    }
    position_ += count;
    return bytes_.subspan(position_ - count, count);
  }

  ByteSpan Rest() { return Bytes(Remaining()); }
  void Skip(size_t count) { Bytes(count); }

  void Seek(size_t position) {
    if (!ok_ || position > bytes_.size()) return Fail();
    position_ = position;
  }

  // A little-endian number or a packed record.
  template <PlainData T>
  T Read() {
    T value{};
    const ByteSpan bytes = Bytes(sizeof(T));
    if (!bytes.empty()) std::memcpy(static_cast<void*>(&value), bytes.data(), sizeof(T));
    return value;
  }

  template <PlainData T>
  T Peek() const {
    return ByteReader(*this).Read<T>();
  }

  template <typename T>
  T BigEndian() {
    uint64_t value = 0;
    for (const uint8_t byte : Bytes(sizeof(T))) value = value << 8 | byte;
    return static_cast<T>(value);
  }

  // NUL-terminated texts; one without its terminator fails the reader.
  std::u16string Utf16String();
  std::string AsciiString();

 private:
  ByteSpan bytes_;
  size_t position_ = 0;
  bool ok_ = true;
};

class ByteWriter {
 public:
  size_t Size() const { return bytes_.size(); }
  ByteSpan View() const { return bytes_; }
  ByteVector Take() { return std::move(bytes_); }

  ByteWriter& Bytes(ByteSpan bytes);
  ByteWriter& Fill(size_t count, uint8_t value = 0);
  ByteWriter& Align(size_t alignment, uint8_t fill = 0) {
    return Fill(AlignUp(Size(), alignment) - Size(), fill);
  }

  // A little-endian number or a packed record.
  template <PlainData T>
  ByteWriter& Write(T value) {
    return Bytes(BytesOf(value));
  }

  template <typename T>
  ByteWriter& BigEndian(T value) {
    for (size_t i = sizeof(T); i-- > 0;) Write(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
    return *this;
  }

  // Both write the terminator too.
  ByteWriter& Utf16String(std::u16string_view text) { return Bytes(BytesOfElements(text)).Write(u'\0'); }
  ByteWriter& AsciiString(std::string_view text) { return Bytes(BytesOfElements(text)).Write('\0'); }

  // Overwrites what was written earlier, such as a length that was not known then.
  template <PlainData T>
  void Patch(size_t offset, T value) {
    CopyBytes(MutableByteSpan(bytes_).subspan(offset), BytesOf(value));
  }

 private:
  ByteVector bytes_;
};
