#include "update/image/image_search.h"

#include <cstdlib>

#include "platform/support/hob.h"
#include "platform/support/protocols.h"
#include "platform/support/scope.h"
#include "platform/uefi/decompress.h"
#include "platform/uefi/guided_section_extraction.h"

extern "C" {
#include <lzma_sdk/LzmaDec.h>
}

struct ImageSearch::Section {
  EFI_SECTION_TYPE Type;
  ByteSpan Whole;
  ByteSpan Data;

  static std::optional<Section> Read(ByteReader& reader) {
    reader.Seek(AlignUp(reader.Position(), EFI_SECTION_ALIGNMENT));
    ByteReader fields = reader;
    const auto header = fields.Read<EFI_COMMON_SECTION_HEADER>();
    const size_t size = header.Size == EFI_SECTION_SIZE_EXTENDED ? fields.Read<uint32_t>() : header.Size;
    const size_t header_size = fields.Position() - reader.Position();
    const ByteSpan whole = reader.Bytes(size);
    if (!fields.Ok() || whole.size() < header_size) return std::nullopt;
    return Section{static_cast<EFI_SECTION_TYPE>(header.Type), whole, whole.subspan(header_size)};
  }
};

namespace {

constexpr size_t kVolumeAlignment = 4096;
constexpr int kDeepestNesting = 16;
constexpr size_t kMostDecodedBytes = size_t{64} << 20;
constexpr uint8_t kErasedState = 0xFF;

constexpr EFI_GUID kKnownSectionGuids[] = {CRC32_SECTION_GUID, LZMA_SECTION_GUID};

struct FirmwareFile {
  EFI_FFS_FILE_HEADER Header;
  ByteSpan Body;
};

std::optional<FirmwareFile> ReadFirmwareFile(ByteReader& reader) {
  reader.Seek(AlignUp(reader.Position(), EFI_FFS_FILE_ALIGNMENT));
  const size_t start = reader.Position();
  const auto header = reader.Read<EFI_FFS_FILE_HEADER>();
  const uint64_t size =
      (header.Attributes & FFS_ATTRIB_LARGE_FILE) != 0 ? reader.Read<uint64_t>() : header.Size;
  const size_t header_size = reader.Position() - start;
  if (size < header_size || header.State == kErasedState) return std::nullopt;
  const ByteSpan body = reader.Bytes(size - header_size);
  return reader.Ok() ? std::optional(FirmwareFile{header, body}) : std::nullopt;
}

// Other file systems, the variable store's among them, lay out no files: their volumes give none.
ByteReader FilesOf(ByteSpan volume) {
  ByteReader reader(volume);
  const auto header = reader.Read<EFI_FIRMWARE_VOLUME_HEADER>();
  if (header.FileSystemGuid != EFI_FIRMWARE_FILE_SYSTEM2_GUID &&
      header.FileSystemGuid != EFI_FIRMWARE_FILE_SYSTEM3_GUID)
    return ByteReader({});
  reader.Seek(header.ExtHeaderOffset != 0 ? header.ExtHeaderOffset : header.HeaderLength);
  if (header.ExtHeaderOffset != 0) reader.Skip(reader.Peek<EFI_FIRMWARE_VOLUME_EXT_HEADER>().ExtHeaderSize);
  return reader;
}

}  // namespace

std::optional<ByteSpan> ImageSearch::FindFfsFile(ByteSpan image, const EFI_GUID& name) {
  const ScopedValue nested(depth_, depth_ + 1);
  for (ByteReader reader(image); !reader.AtEnd() && depth_ <= kDeepestNesting;) {
    const auto header = reader.Peek<EFI_FIRMWARE_VOLUME_HEADER>();
    if (header.Signature != EFI_FVH_SIGNATURE) {
      reader.Skip(kVolumeAlignment);
    } else if (header.FvLength < sizeof(header)) {
      break;
    } else if (const auto file = FindInVolume(reader.Bytes(header.FvLength), name)) {
      return file;
    }
  }
  return std::nullopt;
}

std::optional<ByteSpan> ImageSearch::FindInVolume(ByteSpan volume, const EFI_GUID& name) {
  ByteReader reader = FilesOf(volume);
  while (const auto file = ReadFirmwareFile(reader)) {
    const EFI_FV_FILETYPE type = file->Header.Type;
    // These two kinds of file have no sections.
    if (file->Header.Name == name)
      return type == EFI_FV_FILETYPE_RAW || type == EFI_FV_FILETYPE_FFS_PAD ? ByteSpan() : file->Body;
    // Such a file may hold several volumes, each in a section of its own.
    if (type != EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE) continue;
    if (const auto found = SearchSections(file->Body, EFI_SECTION_FIRMWARE_VOLUME_IMAGE, &name)) return found;
  }
  return std::nullopt;
}

std::optional<ByteSpan> ImageSearch::FindSection(ByteSpan sections, EFI_SECTION_TYPE type) {
  return SearchSections(sections, type, nullptr);
}

std::optional<ByteSpan> ImageSearch::SearchSections(ByteSpan sections, EFI_SECTION_TYPE type,
                                                    const EFI_GUID* file) {
  const ScopedValue nested(depth_, depth_ + 1);
  if (depth_ > kDeepestNesting) return std::nullopt;
  ByteReader reader(sections);
  while (const auto section = Section::Read(reader)) {
    std::optional<ByteSpan> found;
    if (section->Type == type) {
      found = file != nullptr ? FindFfsFile(section->Data, *file) : section->Data;
    } else {
      std::optional<ByteSpan> inner;
      if (section->Type == EFI_SECTION_GUID_DEFINED) inner = ExtractGuidedSection(*section);
      if (section->Type == EFI_SECTION_COMPRESSION) inner = ExtractCompressedSection(section->Data);
      if (inner) found = SearchSections(*inner, type, file);
    }
    if (found) return found;
  }
  return std::nullopt;
}

// The kinds of the GUID-defined sections of the platform's own volumes, which the platform itself opens.
void ImageSearch::AddSectionKinds(ByteSpan volume, std::vector<EFI_GUID>& kinds) {
  ByteReader files = FilesOf(volume);
  while (const auto file = ReadFirmwareFile(files)) {
    if (file->Header.Type == EFI_FV_FILETYPE_RAW || file->Header.Type == EFI_FV_FILETYPE_FFS_PAD) continue;
    ByteReader sections(file->Body);
    while (const auto section = Section::Read(sections)) {
      if (section->Type != EFI_SECTION_GUID_DEFINED) continue;
      const auto kind =
          ByteReader(section->Data).Read<EFI_GUID_DEFINED_SECTION_FIELDS>().SectionDefinitionGuid;
      if (std::ranges::count(kinds, kind) == 0) kinds.push_back(kind);
    }
  }
}

bool ImageSearch::IsOpenable(const EFI_GUID& kind) {
  if (!openable_) {
    openable_.emplace(std::begin(kKnownSectionGuids), std::end(kKnownSectionGuids));
    for (auto* hob = GetNextFirmwareVolumeHob(GetHobList()); hob != nullptr;
         hob = GetNextFirmwareVolumeHob(&hob->Header)) {
      AddSectionKinds({reinterpret_cast<const uint8_t*>(hob->BaseAddress), hob->Length}, *openable_);
    }
  }
  return std::ranges::count(*openable_, kind) != 0;
}

std::optional<MutableByteSpan> ImageSearch::Allocate(uint64_t size) {
  auto buffer = size <= kMostDecodedBytes - decoded_bytes_ ? Buffer::Allocate(size) : std::nullopt;
  if (!buffer) return std::nullopt;
  decoded_bytes_ += size;
  return decoded_.emplace_back(std::move(*buffer));
}

std::optional<ByteSpan> ImageSearch::ExtractGuidedSection(const Section& section) {
  ByteReader reader(section.Data);
  const auto fields = reader.Read<EFI_GUID_DEFINED_SECTION_FIELDS>();
  if (!reader.Ok() || fields.DataOffset > section.Whole.size() || !IsOpenable(fields.SectionDefinitionGuid))
    return std::nullopt;
  auto* extractor = LocateProtocol<EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL>(fields.SectionDefinitionGuid);
  PoolPtr<void> output;
  size_t size = 0;
  uint32_t authentication = 0;
  if (extractor == nullptr || EFI_ERROR(extractor->ExtractSection(extractor, section.Whole.data(),
                                                                  output.Out(), &size, &authentication)))
    return std::nullopt;
  if (size > kMostDecodedBytes - decoded_bytes_) return std::nullopt;
  decoded_bytes_ += size;
  return decoded_.emplace_back(output.Release(), size);
}

std::optional<ByteSpan> ImageSearch::ExtractCompressedSection(ByteSpan data) {
  ByteReader reader(data);
  const uint8_t compression = reader.Read<EFI_COMPRESSION_SECTION_FIELDS>().CompressionType;
  const ByteSpan packed = reader.Rest();
  if (compression == EFI_NOT_COMPRESSED) return packed;
  if (compression != EFI_STANDARD_COMPRESSION) return DecodeLzma(packed);

  auto* decoder = LocateProtocol<EFI_DECOMPRESS_PROTOCOL>();
  const auto packed_size = static_cast<uint32_t>(packed.size());
  uint32_t size = 0;
  uint32_t scratch_size = 0;
  if (decoder == nullptr ||
      EFI_ERROR(decoder->GetInfo(decoder, packed.data(), packed_size, &size, &scratch_size)))
    return std::nullopt;
  const auto output = Allocate(size);
  const auto scratch = Buffer::Allocate(scratch_size);
  if (!output || !scratch ||
      EFI_ERROR(decoder->Decompress(decoder, packed.data(), packed_size, output->data(), size,
                                    scratch->data(), scratch_size)))
    return std::nullopt;
  return output;
}

std::optional<ByteSpan> ImageSearch::DecodeLzma(ByteSpan packed) {
  ByteReader reader(packed);
  const ByteSpan properties = reader.Bytes(LZMA_PROPS_SIZE);
  const auto size = static_cast<uint32_t>(reader.Read<uint64_t>());
  const ByteSpan stream = reader.Rest();
  const auto output = !stream.empty() && size != 0 ? Allocate(size) : std::nullopt;
  if (!output) return std::nullopt;

  ISzAlloc heap{[](void*, size_t bytes) { return std::malloc(bytes); },
                [](void*, void* memory) { std::free(memory); }};
  SizeT decoded = size;
  SizeT consumed = stream.size();
  ELzmaStatus status;
  const SRes result = LzmaDecode(output->data(), &decoded, stream.data(), &consumed, properties.data(),
                                 LZMA_PROPS_SIZE, LZMA_FINISH_ANY, &status, &heap);
  if (result != SZ_OK || decoded != size) return std::nullopt;
  return output;
}
