#include "tools/volume/volume_builder.h"

#include <lzma.h>

#include "tools/common/files.h"

namespace tools {
namespace {

constexpr uint8_t kErased = 0xFF;
constexpr uint32_t kBlockSize = 4096;
constexpr uint16_t kHeaderLength = sizeof(EFI_FIRMWARE_VOLUME_HEADER) + 2 * sizeof(EFI_FV_BLOCK_MAP_ENTRY);

uint32_t ShortSize(size_t size) {
  if (size >= EFI_SECTION_SIZE_EXTENDED) Fail("volume", "a file or section of 16 MiB or more");
  return static_cast<uint32_t>(size);
}

// What makes the units sum to zero.
template <typename Unit>
Unit Checksum(ByteSpan bytes) {
  Unit sum = 0;
  for (ByteReader reader(bytes); !reader.AtEnd();) sum -= reader.Read<Unit>();
  return sum;
}

ByteVector Join(std::span<const ByteVector> parts, size_t alignment, uint8_t fill) {
  ByteWriter joined;
  for (const ByteVector& part : parts) joined.Align(alignment, fill).Bytes(part);
  return joined.Take();
}

ByteVector CompressLzma(ByteSpan data) {
  constexpr size_t kLengthOffset = 5;
  constexpr size_t kSlack = 1024;
  lzma_options_lzma options;
  lzma_lzma_preset(&options, 1);
  lzma_stream stream = LZMA_STREAM_INIT;
  if (lzma_alone_encoder(&stream, &options) != LZMA_OK) Fail("volume", "the LZMA encoder does not start");
  ByteVector packed(data.size() * 2 + kSlack);
  stream.next_in = data.data();
  stream.avail_in = data.size();
  stream.next_out = packed.data();
  stream.avail_out = packed.size();
  if (lzma_code(&stream, LZMA_FINISH) != LZMA_STREAM_END) Fail("volume", "LZMA compression failed");
  packed.resize(stream.total_out);
  lzma_end(&stream);
  // The encoder leaves the length open, and firmware decoders need it.
  CopyBytes(MutableByteSpan(packed).subspan(kLengthOffset), BytesOf(uint64_t{data.size()}));
  return packed;
}

}  // namespace

ByteVector Section(EFI_SECTION_TYPE type, ByteSpan data) {
  const EFI_COMMON_SECTION_HEADER header{ShortSize(sizeof(header) + data.size()), type};
  return ByteWriter().Write(header).Bytes(data).Take();
}

ByteVector FreeformSection(const EFI_GUID& subtype, ByteSpan data) {
  return Section(EFI_SECTION_FREEFORM_SUBTYPE_GUID, ByteWriter().Write(subtype).Bytes(data).View());
}

ByteVector DependencySection(std::span<const EFI_GUID> protocols) {
  ByteWriter expression;
  expression.Write(EFI_DEP_TRUE);
  for (const EFI_GUID& protocol : protocols)
    expression.Write(EFI_DEP_PUSH).Write(protocol).Write(EFI_DEP_AND);
  return Section(EFI_SECTION_DXE_DEPEX, expression.Write(EFI_DEP_END).View());
}

ByteVector LzmaSection(std::span<const ByteVector> sections) {
  const ByteVector plain = Join(sections, EFI_SECTION_ALIGNMENT, 0);
  const EFI_COMPRESSION_SECTION_FIELDS fields{static_cast<uint32_t>(plain.size()), EFI_LZMA_COMPRESSION};
  return Section(EFI_SECTION_COMPRESSION, ByteWriter().Write(fields).Bytes(CompressLzma(plain)).View());
}

ByteVector FirmwareFile(const EFI_GUID& name, EFI_FV_FILETYPE type, std::span<const ByteVector> sections) {
  const ByteVector body = Join(sections, EFI_SECTION_ALIGNMENT, 0);
  EFI_FFS_FILE_HEADER header{.Name = name,
                             .Type = type,
                             .Attributes = FFS_ATTRIB_CHECKSUM,
                             .Size = ShortSize(sizeof(header) + body.size())};
  // The header's checksum leaves out the two fields that are set after it.
  header.HeaderChecksum = Checksum<uint8_t>(BytesOf(header));
  header.FileChecksum = Checksum<uint8_t>(body);
  header.State = kErased ^ (EFI_FILE_HEADER_CONSTRUCTION | EFI_FILE_HEADER_VALID | EFI_FILE_DATA_VALID);
  return ByteWriter().Write(header).Bytes(body).Take();
}

ByteVector FirmwareVolume(std::span<const ByteVector> files) {
  const ByteVector body = Join(files, EFI_FFS_FILE_ALIGNMENT, kErased);
  const size_t length = AlignUp(kHeaderLength + body.size(), kBlockSize);
  ByteWriter volume;
  volume.Write(EFI_FIRMWARE_VOLUME_HEADER{.FileSystemGuid = EFI_FIRMWARE_FILE_SYSTEM2_GUID,
                                          .FvLength = length,
                                          .Signature = EFI_FVH_SIGNATURE,
                                          .Attributes = EFI_FVB2_READ_ENABLED_CAP | EFI_FVB2_READ_STATUS |
                                                        EFI_FVB2_MEMORY_MAPPED | EFI_FVB2_ERASE_POLARITY |
                                                        EFI_FVB2_ALIGNMENT_8,
                                          .HeaderLength = kHeaderLength,
                                          .Revision = EFI_FVH_REVISION});
  volume.Write(EFI_FV_BLOCK_MAP_ENTRY{static_cast<uint32_t>(length / kBlockSize), kBlockSize})
      .Write(EFI_FV_BLOCK_MAP_ENTRY{});
  volume.Patch(offsetof(EFI_FIRMWARE_VOLUME_HEADER, Checksum), Checksum<uint16_t>(volume.View()));
  return volume.Bytes(body).Align(kBlockSize, kErased).Take();
}

ByteVector VolumeTopFile(std::span<const ByteVector> files) {
  constexpr size_t kResetVectorArea = 256;
  const size_t start = kHeaderLength +
                       AlignUp(Join(files, EFI_FFS_FILE_ALIGNMENT, kErased).size(), EFI_FFS_FILE_ALIGNMENT) +
                       sizeof(EFI_FFS_FILE_HEADER);
  const ByteVector blank(AlignUp(start + kResetVectorArea, kBlockSize) - start, kErased);
  return FirmwareFile(EFI_FFS_VOLUME_TOP_FILE_GUID, EFI_FV_FILETYPE_RAW, {&blank, 1});
}

}  // namespace tools
