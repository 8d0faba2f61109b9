#include "board/flash/firmware_volume.h"

#include <algorithm>

#include "board/flash/slot_record.h"
#include "platform/support/strings.h"
#include "platform/uefi/firmware_file.h"

namespace board {
namespace {

constexpr uint8_t kFixedFileChecksum = 0xAA;
// What an erased byte reads as, by the volume's erase polarity.
constexpr uint8_t kErasedToOnes = 0xFF;
constexpr uint8_t kErasedToZeros = 0x00;
constexpr uint8_t kFileDeleted = 0x10;
constexpr uint8_t kFileHeaderInvalid = 0x20;
constexpr uint8_t kWholeFileStates = EFI_FILE_HEADER_VALID | EFI_FILE_DATA_VALID;
constexpr uint8_t kJudgedFileStates = kWholeFileStates | kFileDeleted | kFileHeaderInvalid;
constexpr size_t kLargeFileHeaderSize = sizeof(EFI_FFS_FILE_HEADER) + sizeof(uint64_t);
constexpr char kFirstPrintable = ' ';
constexpr char kLastPrintable = '~';

constexpr bool IsPrintable(char character) {
  return character >= kFirstPrintable && character <= kLastPrintable;
}

template <typename Unit>
Unit Sum(ByteSpan bytes) {
  Unit sum = 0;
  for (ByteReader reader(bytes); !reader.AtEnd();) sum += reader.Read<Unit>();
  return sum;
}

bool AllBytesAre(ByteSpan bytes, uint8_t value) {
  return std::ranges::all_of(bytes, [value](uint8_t byte) { return byte == value; });
}

struct WholeFile {
  EFI_GUID Name;
  ByteSpan Body;
};

// A file whose header and body checksums hold, and whose state says that it was written to the end.
std::optional<WholeFile> ReadWholeFile(ByteReader& reader, uint8_t erased) {
  ByteReader fields = reader;
  const auto header = fields.Read<EFI_FFS_FILE_HEADER>();
  const bool large = (header.Attributes & FFS_ATTRIB_LARGE_FILE) != 0;
  const uint64_t size = large ? fields.Read<uint64_t>() : header.Size;
  const size_t header_size = large ? kLargeFileHeaderSize : sizeof(header);
  if (!fields.Ok() || size < header_size || size > reader.Remaining()) return std::nullopt;
  const ByteSpan header_bytes = reader.Bytes(header_size);
  const ByteSpan body = reader.Bytes(size - header_size);
  // The header's checksum leaves out the two fields that change after it is made.
  const auto state = static_cast<uint8_t>(header.State);
  if (static_cast<uint8_t>(Sum<uint8_t>(header_bytes) - header.FileChecksum - state) != 0)
    return std::nullopt;
  if ((static_cast<uint8_t>(state ^ erased) & kJudgedFileStates) != kWholeFileStates) return std::nullopt;
  const bool summed = (header.Attributes & FFS_ATTRIB_CHECKSUM) != 0;
  if (summed ? static_cast<uint8_t>(Sum<uint8_t>(body) + header.FileChecksum) != 0
             : header.FileChecksum != kFixedFileChecksum) {
    return std::nullopt;
  }
  return WholeFile{header.Name, body};
}

std::optional<std::string> DeclaredVersion(ByteSpan sections) {
  for (ByteReader reader(sections); !reader.AtEnd();) {
    reader.Seek(AlignUp(reader.Position(), EFI_SECTION_ALIGNMENT));
    const auto header = reader.Read<EFI_COMMON_SECTION_HEADER>();
    const ByteSpan data = reader.Bytes(header.Size - std::min<size_t>(header.Size, sizeof(header)));
    if (!reader.Ok() || header.Size < sizeof(header)) return std::nullopt;
    if (header.Type != EFI_SECTION_RAW) continue;
    const std::string version(data.begin(), data.end());
    if (version.empty() || version.size() > sizeof(FIRMWARE_SLOT::Version) || !IsPrintableText(version))
      return std::nullopt;
    return version;
  }
  return std::nullopt;
}

}  // namespace

std::optional<size_t> VolumeLength(ByteSpan bytes) {
  const auto header = ByteReader(bytes).Read<EFI_FIRMWARE_VOLUME_HEADER>();
  if (header.Signature != EFI_FVH_SIGNATURE || header.HeaderLength < sizeof(header) ||
      header.HeaderLength > bytes.size() || header.HeaderLength % sizeof(uint16_t) != 0 ||
      Sum<uint16_t>(bytes.first(header.HeaderLength)) != 0 || header.FvLength < header.HeaderLength) {
    return std::nullopt;
  }
  return header.FvLength;
}

std::optional<std::string> WholeVolumeVersion(ByteSpan volume) {
  ByteReader reader(volume);
  const auto header = reader.Read<EFI_FIRMWARE_VOLUME_HEADER>();
  // The board's volumes have no extended header, which no checksum would cover.
  if (VolumeLength(volume) != volume.size() || header.FileSystemGuid != EFI_FIRMWARE_FILE_SYSTEM2_GUID ||
      header.ExtHeaderOffset != 0) {
    return std::nullopt;
  }
  const uint8_t erased = (header.Attributes & EFI_FVB2_ERASE_POLARITY) != 0 ? kErasedToOnes : kErasedToZeros;
  std::optional<std::string> version;
  reader.Seek(header.HeaderLength);
  while (!reader.AtEnd()) {
    const size_t padding = std::min(AlignUp(reader.Position(), EFI_FFS_FILE_ALIGNMENT), volume.size());
    if (!AllBytesAre(reader.Bytes(padding - reader.Position()), erased)) return std::nullopt;
    // Free space reaches to the end of the volume.
    if (AllBytesAre(SliceBytes(volume, reader.Position(), sizeof(EFI_FFS_FILE_HEADER)), erased)) {
      if (!AllBytesAre(reader.Rest(), erased)) return std::nullopt;
      break;
    }
    const auto file = ReadWholeFile(reader, erased);
    if (!file) return std::nullopt;
    if (file->Name != kFirmwareVersionFile) continue;
    version = DeclaredVersion(file->Body);
    if (!version) return std::nullopt;
  }
  return version;
}

bool IsPrintableText(std::string_view text) {
  return std::ranges::all_of(text, IsPrintable);
}

std::u16string PrintableText(ByteSpan text) {
  std::u16string printable;
  for (const char character : AsciiFromBytes(text))
    if (IsPrintable(character)) printable.push_back(static_cast<char16_t>(character));
  return printable;
}

}  // namespace board
