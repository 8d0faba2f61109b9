#include "platform/support/bytes.h"

namespace {

template <typename Char>
std::basic_string<Char> ReadTerminated(ByteReader& reader) {
  std::basic_string<Char> text;
  while (const Char character = reader.Read<Char>()) text += character;
  if (!reader.Ok()) text.clear();
  return text;
}

}  // namespace

void WipeBytes(MutableByteSpan bytes) {
  for (volatile uint8_t& byte : bytes) byte = 0;
}

std::u16string ByteReader::Utf16String() {
  return ReadTerminated<char16_t>(*this);
}

std::string ByteReader::AsciiString() {
  return ReadTerminated<char>(*this);
}

ByteWriter& ByteWriter::Bytes(ByteSpan bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

ByteWriter& ByteWriter::Fill(size_t count, uint8_t value) {
  bytes_.insert(bytes_.end(), count, value);
  return *this;
}
