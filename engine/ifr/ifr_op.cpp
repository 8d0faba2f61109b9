#include "engine/ifr/ifr_op.h"

IfrOp::IfrOp(ByteSpan bytes) {
  if (bytes.size() < sizeof(EFI_IFR_OP_HEADER)) return;
  const size_t length = bytes[1] & kLengthMask;
  if (length >= sizeof(EFI_IFR_OP_HEADER) && length <= bytes.size()) rest_ = bytes;
}

IfrOp IfrOp::NextSibling() const {
  if (!HasScope()) return Next();
  auto position = Scope().begin();
  while (position != std::default_sentinel) ++position;
  return (*position).Next();
}

IfrRange IfrOp::Scope() const {
  return IfrRange(HasScope() ? Next() : IfrOp());
}

IfrOp IfrOp::FindInScope(uint8_t code) const {
  for (const IfrOp op : Scope()) {
    if (op.Is(code)) return op;
  }
  return {};
}

IfrRange::Iterator& IfrRange::Iterator::operator++() {
  if (op_.Is(EFI_IFR_END_OP)) {
    --depth_;
  } else if (op_.HasScope()) {
    ++depth_;
  }
  op_ = op_.Next();
  return *this;
}

uint64_t NumberFromBytes(ByteSpan bytes) {
  uint64_t number = 0;
  CopyBytes(MutableBytesOf(number), bytes);
  return number;
}

ByteVector BytesFromNumber(uint64_t number, size_t width) {
  return FitBytes(BytesOf(number), width);
}
