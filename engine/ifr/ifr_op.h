// One opcode of a forms package, with bounded ways to its fields and to the opcodes behind it.
#pragma once

#include "platform/support/bytes.h"
#include "platform/uefi/ifr.h"

class IfrRange;

class IfrOp {
 public:
  IfrOp() = default;
  // `bytes` run from the opcode to the end of its package. Null unless a whole opcode stands there.
  explicit IfrOp(ByteSpan bytes);

  explicit operator bool() const { return !rest_.empty(); }
  friend bool operator==(IfrOp a, IfrOp b) { return a.rest_.data() == b.rest_.data(); }

  // A null opcode has code and length 0.
  uint8_t Code() const { return rest_.empty() ? 0 : rest_[0]; }
  size_t Length() const { return rest_.empty() ? 0 : rest_[1] & kLengthMask; }
  bool HasScope() const { return !rest_.empty() && (rest_[1] & kScopeBit) != 0; }
  bool Is(uint8_t code) const { return Code() == code; }
  ByteSpan Bytes() const { return rest_.first(Length()); }

  // The bytes from `offset` to the opcode's end; empty when it is shorter.
  ByteSpan From(size_t offset) const { return Bytes().subspan(std::min(offset, Length())); }

  // Whatever a short opcode lacks reads as zero. Without an offset, a record that includes the header.
  template <PlainData T>
  T As(size_t offset = 0) const {
    T value{};
    CopyBytes(MutableBytesOf(value), From(offset));
    return value;
  }

  // The field right behind the header.
  template <PlainData T>
  T Operand() const {
    return As<T>(sizeof(EFI_IFR_OP_HEADER));
  }

  IfrOp Next() const { return IfrOp(rest_.subspan(Length())); }
  // The opcode behind this one's whole scope.
  IfrOp NextSibling() const;

  // The opcodes inside the scope, at any depth, without the END that closes it.
  IfrRange Scope() const;
  // The first of those with that code, or null.
  IfrOp FindInScope(uint8_t code) const;

 private:
  static constexpr uint8_t kLengthMask = 0x7F;
  static constexpr uint8_t kScopeBit = 0x80;

  ByteSpan rest_;
};

class IfrRange {
 public:
  class Iterator {
   public:
    Iterator(IfrOp op, size_t depth) : op_(op), depth_(depth) {}

    IfrOp operator*() const { return op_; }
    Iterator& operator++();
    bool operator==(std::default_sentinel_t) const { return !op_ || (depth_ == 0 && op_.Is(EFI_IFR_END_OP)); }

   private:
    IfrOp op_;
    size_t depth_;
  };

  // From `first` up to the END of the scope that it stands in.
  explicit IfrRange(IfrOp first) : first_(first) {}

  Iterator begin() const { return {first_, 0}; }
  std::default_sentinel_t end() const { return {}; }

 private:
  IfrOp first_;
};

// A little-endian number of up to eight bytes, and the reverse.
uint64_t NumberFromBytes(ByteSpan bytes);
ByteVector BytesFromNumber(uint64_t number, size_t width);
