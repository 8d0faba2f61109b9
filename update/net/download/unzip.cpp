#include "update/net/download/unzip.h"

#include "platform/support/strings.h"
#include "update/net/download/inflate.h"
#include "update/net/trace.h"

namespace {

struct [[gnu::packed]] LocalFileHeader {
  uint32_t Signature;
  uint16_t VersionNeeded;
  uint16_t Flags;
  uint16_t Method;
  uint32_t TimeAndDate;
  uint32_t Crc32;
  uint32_t CompressedSize;
  uint32_t UncompressedSize;
  uint16_t NameLength;
  uint16_t ExtraLength;
};
static_assert(sizeof(LocalFileHeader) == 30);

constexpr uint16_t kFlagDataDescriptor = 1 << 3;
constexpr size_t kLongestName = 127;
constexpr size_t kLargestImage = 64 << 20;

bool IsUsable(const LocalFileHeader& header) {
  return (header.Flags & kFlagDataDescriptor) == 0 && header.NameLength <= kLongestName &&
         header.UncompressedSize <= kLargestImage;
}

}  // namespace

EFI_STATUS Unzip_ROM(ByteSpan zip, UnzippedFile& file) {
  NET_Debug_Print("Unzip ROM \n");
  ByteReader reader(zip);
  const auto header = reader.Read<LocalFileHeader>();
  const std::string_view name = AsText(reader.Bytes(header.NameLength));
  reader.Skip(header.ExtraLength);
  ByteSpan compressed = reader.Bytes(header.CompressedSize);
  if (!reader.Ok() || !IsUsable(header)) return EFI_VOLUME_CORRUPTED;
  NET_Debug_Print(" read Zip File C8outFileName = %a\n", name);

  auto content = Buffer::Allocate(header.UncompressedSize);
  if (!content) return EFI_OUT_OF_RESOURCES;
  MutableByteSpan output = *content;
  // The checksum alone decides.
  puff(output, compressed);

  uint32_t crc = 0;
  if (EFI_ERROR(gBS->CalculateCrc32(output.data(), output.size(), &crc)) || crc != header.Crc32) {
    NET_Debug_Print("Check CRC32 error: %x != %x\n", uint32_t{header.Crc32}, crc);
    return EFI_CRC_ERROR;
  }
  NET_Debug_Print("Check CRC32 ok!!\n");
  file = {AsciiToUnicodeString(name), Buffer(content->Release(), output.size())};
  return EFI_SUCCESS;
}
