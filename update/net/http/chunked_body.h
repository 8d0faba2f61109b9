// A response body sent in chunks ("Transfer-Encoding: chunked", RFC 9112 section 7.1), decoded from segments
// cut anywhere.
#pragma once

#include <functional>

#include "platform/support/bytes.h"
#include "platform/uefi/status.h"

class ChunkedBody {
 public:
  // Hands the data of the chunks to `take`, whose error ends the body. Bytes behind the last chunk and its
  // trailer are dropped.
  EFI_STATUS Decode(ByteSpan segment, const std::function<EFI_STATUS(ByteSpan)>& take);
  bool IsDone() const { return state_ == State::Done; }

 private:
  enum class State { Size, Data, DataEnd, Trailer, Done };

  EFI_STATUS EndLine();

  State state_ = State::Size;
  uint64_t remaining_ = 0;
  std::string line_;
  size_t trailer_size_ = 0;
};
