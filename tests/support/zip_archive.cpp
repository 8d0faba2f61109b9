#include "tests/support/zip_archive.h"

#include <zlib.h>

namespace {

constexpr uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr uint32_t kCentralHeaderSignature = 0x02014B50;
constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint16_t kVersionNeeded = 10;
constexpr uint16_t kStored = 0;

// The fields that the local and the central header share, from the version needed to the extra length.
void WriteCommonFields(ByteWriter& zip, std::string_view name, ByteSpan content) {
  const auto crc = static_cast<uint32_t>(crc32(0, content.data(), content.size()));
  const auto size = static_cast<uint32_t>(content.size());
  zip.Write(kVersionNeeded).Write<uint16_t>(0).Write(kStored).Write<uint32_t>(0);
  zip.Write(crc).Write(size).Write(size).Write<uint16_t>(name.size()).Write<uint16_t>(0);
}

}  // namespace

ByteVector ZipArchive(std::string_view name, ByteSpan content) {
  ByteWriter zip;
  zip.Write(kLocalHeaderSignature);
  WriteCommonFields(zip, name, content);
  zip.Bytes(BytesOfElements(name)).Bytes(content);

  const auto directory = static_cast<uint32_t>(zip.Size());
  zip.Write(kCentralHeaderSignature).Write(kVersionNeeded);
  WriteCommonFields(zip, name, content);
  zip.Write<uint16_t>(0).Write<uint16_t>(0).Write<uint16_t>(0).Write<uint32_t>(0).Write<uint32_t>(0);
  zip.Bytes(BytesOfElements(name));
  const auto directory_size = static_cast<uint32_t>(zip.Size() - directory);

  zip.Write(kEndSignature).Write<uint16_t>(0).Write<uint16_t>(0).Write<uint16_t>(1).Write<uint16_t>(1);
  return zip.Write(directory_size).Write(directory).Write<uint16_t>(0).Take();
}
