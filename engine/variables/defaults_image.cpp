#include "engine/variables/defaults_image.h"

#include <numeric>

#include "platform/support/strings.h"

namespace {

// The attributes, and the size at the end.
constexpr size_t kSmallestExtendedHeader = sizeof(uint8_t) + sizeof(uint16_t);

struct NvarRecord {
  NVAR_RECORD Header;
  // Between the header and the extended header.
  ByteSpan Body;

  bool Has(uint8_t attribute) const { return (Header.Attributes & attribute) != 0; }
};

struct NvarVariable {
  EFI_GUID Guid;
  std::u16string Name;
  ByteSpan Data;
};

// Nothing where the used part of the image ends.
std::optional<NVAR_RECORD> ReadHeader(ByteSpan image, size_t offset) {
  const ByteSpan rest = SliceBytes(image, offset);
  const auto header = ByteReader(rest).Read<NVAR_RECORD>();
  if (header.Size == kNvarNoSize || header.Size <= sizeof(header) || header.Size > rest.size())
    return std::nullopt;
  return header;
}

bool PassesChecksum(const NVAR_RECORD& header, ByteSpan behind_header) {
  const uint16_t size = header.Size;
  const ByteSpan size_bytes = BytesOf(size);
  const uint32_t start = std::accumulate(size_bytes.begin(), size_bytes.end(), uint32_t{header.Attributes});
  return static_cast<uint8_t>(std::accumulate(behind_header.begin(), behind_header.end(), start)) == 0;
}

std::optional<NvarRecord> ReadValidRecord(ByteSpan image, size_t offset) {
  const auto header = ReadHeader(image, offset);
  if (!header || header->Signature != kNvarSignature || header->Attributes == NVAR_ATTRIBUTE_ERASED)
    return std::nullopt;
  const size_t next = header->Next;
  if (next != kNvarNoNext && (next < header->Size || next >= image.size() - offset)) return std::nullopt;

  NvarRecord record{*header, image.subspan(offset, header->Size).subspan(sizeof(NVAR_RECORD))};
  if (!record.Has(NVAR_ATTRIBUTE_EXTENDED_HEADER)) return record;
  if (record.Body.size() < kSmallestExtendedHeader) return std::nullopt;
  const size_t extended_size = ByteReader(record.Body.last(sizeof(uint16_t))).Read<uint16_t>();
  if (extended_size < kSmallestExtendedHeader || extended_size > record.Body.size()) return std::nullopt;
  const bool checked = record.Has(NVAR_ATTRIBUTE_VALID) &&
                       (record.Body.last(extended_size).front() & NVAR_EXTENDED_CHECKSUM) != 0;
  if (checked && !PassesChecksum(*header, record.Body)) return std::nullopt;
  record.Body = record.Body.first(record.Body.size() - extended_size);
  return record;
}

std::optional<NvarVariable> ReadNamedRecord(ByteSpan image, const NvarRecord& record) {
  ByteReader reader(record.Body);
  NvarVariable variable;
  if (record.Has(NVAR_ATTRIBUTE_INLINE_GUID)) {
    variable.Guid = reader.Read<EFI_GUID>();
  } else {
    const size_t from_end = (reader.Read<uint8_t>() + size_t{1}) * sizeof(EFI_GUID);
    if (from_end > image.size()) return std::nullopt;
    variable.Guid = ByteReader(image.last(from_end)).Read<EFI_GUID>();
  }
  variable.Name = record.Has(NVAR_ATTRIBUTE_ASCII_NAME) ? AsciiToUnicodeString(reader.AsciiString())
                                                        : reader.Utf16String();
  variable.Data = reader.Rest();
  if (!reader.Ok()) return std::nullopt;
  return variable;
}

ByteSpan FollowNewerCopies(ByteSpan image, size_t offset, NvarRecord record, ByteSpan data) {
  while (record.Header.Next != kNvarNoNext) {
    offset += record.Header.Next;
    const auto newer = ReadValidRecord(image, offset);
    if (!newer) break;
    record = *newer;
    if (record.Has(NVAR_ATTRIBUTE_DATA_ONLY)) {
      data = record.Body;
    } else if (const auto variable = ReadNamedRecord(image, record)) {
      data = variable->Data;
    }
  }
  return data;
}

}  // namespace

std::optional<ByteSpan> GetNvarVariable(ByteSpan image, std::u16string_view name, const EFI_GUID& guid) {
  for (size_t offset = 0; const auto header = ReadHeader(image, offset); offset += header->Size) {
    const auto record = ReadValidRecord(image, offset);
    if (!record || !record->Has(NVAR_ATTRIBUTE_VALID) || record->Has(NVAR_ATTRIBUTE_DATA_ONLY)) continue;
    const auto variable = ReadNamedRecord(image, *record);
    if (variable && variable->Guid == guid && variable->Name == name) {
      return FollowNewerCopies(image, offset, *record, variable->Data);
    }
  }
  return std::nullopt;
}
