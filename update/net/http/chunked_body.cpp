#include "update/net/http/chunked_body.h"

#include "platform/support/strings.h"

namespace {

// Far more than a size with its extensions, or a trailer field, needs.
constexpr size_t kLongestLine = 4096;
constexpr size_t kLargestTrailer = 16 * 1024;
// Sixteen would overflow the count; no body of ours comes near fifteen.
constexpr size_t kMostSizeDigits = 15;

std::string_view WithoutBlanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t";
  text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
  return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

// Hexadecimal digits, and then perhaps extensions, which say nothing that we need.
std::optional<uint64_t> ChunkSize(std::string_view line) {
  const std::string_view digits = WithoutBlanks(line.substr(0, line.find(';')));
  if (digits.empty() || digits.size() > kMostSizeDigits) return std::nullopt;
  uint64_t size = 0;
  for (const char digit : digits) {
    const auto value = HexDigitValue(static_cast<uint8_t>(digit));
    if (!value) return std::nullopt;
    size = size << 4 | *value;
  }
  return size;
}

}  // namespace

EFI_STATUS ChunkedBody::Decode(ByteSpan segment, const std::function<EFI_STATUS(ByteSpan)>& take) {
  ByteReader reader(segment);
  while (!reader.AtEnd() && state_ != State::Done) {
    if (state_ == State::Data) {
      const ByteSpan data = reader.Bytes(std::min<uint64_t>(remaining_, reader.Remaining()));
      remaining_ -= data.size();
      if (remaining_ == 0) state_ = State::DataEnd;
      const EFI_STATUS status = take(data);
      if (EFI_ERROR(status)) return status;
      continue;
    }
    const auto byte = reader.Read<char>();
    if (byte != '\n') {
      if (line_.size() == kLongestLine) return EFI_PROTOCOL_ERROR;
      line_ += byte;
      continue;
    }
    if (line_.ends_with('\r')) line_.pop_back();
    const EFI_STATUS status = EndLine();
    line_.clear();
    if (EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}

EFI_STATUS ChunkedBody::EndLine() {
  switch (state_) {
    case State::Size: {
      const auto size = ChunkSize(line_);
      if (!size) return EFI_PROTOCOL_ERROR;
      remaining_ = *size;
      state_ = *size != 0 ? State::Data : State::Trailer;
      return EFI_SUCCESS;
    }
    case State::DataEnd:
      if (!line_.empty()) return EFI_PROTOCOL_ERROR;
      state_ = State::Size;
      return EFI_SUCCESS;
    case State::Trailer:
      trailer_size_ += line_.size();
      if (trailer_size_ > kLargestTrailer) return EFI_PROTOCOL_ERROR;
      if (line_.empty()) state_ = State::Done;
      return EFI_SUCCESS;
    default:
      return EFI_SUCCESS;
  }
}
