#include "update/net/download/unzip.h"

#include "platform/support/strings.h"
#include "update/net/download/inflate.h"
#include "update/net/trace.h"

namespace {

constexpr uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr uint32_t kCentralHeaderSignature = 0x02014B50;
constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint32_t kZip64EndSignature = 0x06064B50;
constexpr uint32_t kZip64LocatorSignature = 0x07064B50;

// The fields that a local header and the directory's header share.
struct [[gnu::packed]] EntryFields {
  uint16_t VersionNeeded;
  uint16_t Flags;
  uint16_t Method;
  uint32_t TimeAndDate;
  // A local header may leave these three to a data descriptor or a zip64 field: the directory has them.
  uint32_t Crc32;
  uint32_t CompressedSize;
  uint32_t UncompressedSize;
  uint16_t NameLength;
  uint16_t ExtraLength;
};
static_assert(sizeof(EntryFields) == 26);

struct [[gnu::packed]] LocalFileHeader {
  uint32_t Signature;
  EntryFields Fields;
};
static_assert(sizeof(LocalFileHeader) == 30);

struct [[gnu::packed]] CentralFileHeader {
  uint32_t Signature;
  uint16_t VersionMadeBy;
  EntryFields Fields;
  uint16_t CommentLength;
  uint16_t FirstDisk;
  uint16_t InternalAttributes;
  uint32_t ExternalAttributes;
  uint32_t LocalHeaderOffset;
};
static_assert(sizeof(CentralFileHeader) == 46);

struct [[gnu::packed]] EndOfCentralDirectory {
  uint32_t Signature;
  uint16_t Disk;
  uint16_t DirectoryDisk;
  uint16_t EntriesOnDisk;
  uint16_t Entries;
  uint32_t DirectorySize;
  uint32_t DirectoryOffset;
  uint16_t CommentLength;
};
static_assert(sizeof(EndOfCentralDirectory) == 22);

struct [[gnu::packed]] Zip64Locator {
  uint32_t Signature;
  uint32_t Disk;
  uint64_t EndOffset;
  uint32_t Disks;
};
static_assert(sizeof(Zip64Locator) == 20);

struct [[gnu::packed]] Zip64EndOfCentralDirectory {
  uint32_t Signature;
  uint64_t RecordSize;
  uint16_t VersionMadeBy;
  uint16_t VersionNeeded;
  uint32_t Disk;
  uint32_t DirectoryDisk;
  uint64_t EntriesOnDisk;
  uint64_t Entries;
  uint64_t DirectorySize;
  uint64_t DirectoryOffset;
};
static_assert(sizeof(Zip64EndOfCentralDirectory) == 56);

constexpr uint16_t kFlagEncrypted = 1 << 0;
constexpr uint16_t kFlagStrongEncryption = 1 << 6;
constexpr uint16_t kFlagUtf8Name = 1 << 11;
constexpr uint32_t kDosDirectoryAttribute = 0x10;
constexpr uint16_t kZip64ExtraField = 0x0001;
constexpr uint16_t kNoShortValue = UINT16_MAX;
constexpr uint32_t kNoValue = UINT32_MAX;
constexpr size_t kLongestComment = UINT16_MAX;

constexpr size_t kLongestName = 127;
constexpr size_t kLargestImage = 64 << 20;

struct Entry {
  ByteSpan Name;
  uint16_t Flags;
  uint16_t Method;
  uint32_t ExternalAttributes;
  uint32_t Crc32;
  uint64_t CompressedSize;
  uint64_t UncompressedSize;
  uint64_t LocalHeaderOffset;
};

struct Directory {
  uint64_t Entries;
  uint64_t Offset;
  uint64_t Size;
};

bool NeedsZip64(const EndOfCentralDirectory& end) {
  return end.Entries == kNoShortValue || end.DirectorySize == kNoValue || end.DirectoryOffset == kNoValue;
}

// The record ends the archive, apart from a comment: searched for from the end.
std::optional<size_t> FindEnd(ByteSpan zip) {
  if (zip.size() < sizeof(EndOfCentralDirectory)) return std::nullopt;
  const size_t last = zip.size() - sizeof(EndOfCentralDirectory);
  for (size_t offset = last + 1; offset-- > last - std::min(last, kLongestComment);) {
    ByteReader reader(zip.subspan(offset));
    const auto end = reader.Read<EndOfCentralDirectory>();
    if (end.Signature == kEndSignature && end.CommentLength <= reader.Remaining()) return offset;
  }
  return std::nullopt;
}

std::optional<Directory> ReadZip64Directory(ByteSpan zip, size_t end_offset) {
  if (end_offset < sizeof(Zip64Locator)) return std::nullopt;
  ByteReader reader(zip);
  reader.Seek(end_offset - sizeof(Zip64Locator));
  const auto locator = reader.Read<Zip64Locator>();
  if (locator.Signature != kZip64LocatorSignature || locator.EndOffset > zip.size()) return std::nullopt;
  reader.Seek(locator.EndOffset);
  const auto end = reader.Read<Zip64EndOfCentralDirectory>();
  if (!reader.Ok() || end.Signature != kZip64EndSignature || end.Disk != 0 || end.DirectoryDisk != 0)
    return std::nullopt;
  return Directory{end.Entries, end.DirectoryOffset, end.DirectorySize};
}

std::optional<Directory> FindDirectory(ByteSpan zip) {
  const auto offset = FindEnd(zip);
  if (!offset) return std::nullopt;
  const auto end = ByteReader(zip.subspan(*offset)).Read<EndOfCentralDirectory>();
  if (NeedsZip64(end)) return ReadZip64Directory(zip, *offset);
  // An archive split over several disks is not one download.
  if (end.Disk != 0 || end.DirectoryDisk != 0) return std::nullopt;
  return Directory{end.Entries, end.DirectoryOffset, end.DirectorySize};
}

// A zip64 field holds, in this order, those sizes and the offset that the header marks as too large.
bool ReadZip64Sizes(ByteSpan extra, Entry& entry) {
  uint64_t* const values[] = {&entry.UncompressedSize, &entry.CompressedSize, &entry.LocalHeaderOffset};
  ByteReader fields(extra);
  while (fields.Remaining() >= 2 * sizeof(uint16_t)) {
    const auto id = fields.Read<uint16_t>();
    ByteReader field(fields.Bytes(fields.Read<uint16_t>()));
    if (id != kZip64ExtraField) continue;
    for (uint64_t* value : values) {
      if (*value == kNoValue) *value = field.Read<uint64_t>();
    }
    return field.Ok();
  }
  return std::ranges::none_of(values, [](const uint64_t* value) { return *value == kNoValue; });
}

std::optional<std::vector<Entry>> ReadDirectory(ByteSpan zip, const Directory& directory) {
  if (directory.Offset > zip.size() || directory.Size > zip.size() - directory.Offset) return std::nullopt;
  ByteReader reader(zip.subspan(directory.Offset, directory.Size));
  std::vector<Entry> entries;
  for (uint64_t count = 0; count < directory.Entries; ++count) {
    const auto header = reader.Read<CentralFileHeader>();
    const EntryFields& fields = header.Fields;
    Entry entry{.Name = reader.Bytes(fields.NameLength),
                .Flags = fields.Flags,
                .Method = fields.Method,
                .ExternalAttributes = header.ExternalAttributes,
                .Crc32 = fields.Crc32,
                .CompressedSize = fields.CompressedSize,
                .UncompressedSize = fields.UncompressedSize,
                .LocalHeaderOffset = header.LocalHeaderOffset};
    const bool has_sizes = ReadZip64Sizes(reader.Bytes(fields.ExtraLength), entry);
    reader.Skip(header.CommentLength);
    if (!reader.Ok() || !has_sizes || header.Signature != kCentralHeaderSignature) return std::nullopt;
    entries.push_back(entry);
  }
  return entries;
}

bool IsFolder(const Entry& entry) {
  return (!entry.Name.empty() && entry.Name.back() == '/') ||
         (entry.ExternalAttributes & kDosDirectoryAttribute) != 0;
}

// Strict UTF-8 where the archive says so, and where the bytes are that; else one character for each byte.
std::u16string DecodeName(const Entry& entry) {
  const auto decoded = Utf8ToUnicodeString(AsText(entry.Name));
  if (decoded) return *decoded;
  if ((entry.Flags & kFlagUtf8Name) != 0) return {};
  return AsciiToUnicodeString(AsText(entry.Name));
}

// "dir/NEW.CAP" and "NEW.zip" both give "NEW".
std::u16string Stem(std::u16string_view path) {
  path.remove_prefix(std::min(path.find_last_of(u"/\\") + 1, path.size()));
  return ToUpper(path.substr(0, path.rfind(u'.')));
}

const Entry* ChooseEntry(const std::vector<Entry>& entries, std::u16string_view wanted) {
  const Entry* first = nullptr;
  for (const Entry& entry : entries) {
    if (IsFolder(entry)) continue;
    if (!wanted.empty() && Stem(DecodeName(entry)) == Stem(wanted)) return &entry;
    if (first == nullptr) first = &entry;
  }
  return first;
}

// The entry's data, behind its local header.
std::optional<ByteSpan> FindData(ByteSpan zip, const Entry& entry) {
  if (entry.LocalHeaderOffset > zip.size()) return std::nullopt;
  ByteReader reader(zip.subspan(entry.LocalHeaderOffset));
  const auto header = reader.Read<LocalFileHeader>();
  reader.Skip(header.Fields.NameLength);
  reader.Skip(header.Fields.ExtraLength);
  if (!reader.Ok() || header.Signature != kLocalHeaderSignature || entry.CompressedSize > reader.Remaining())
    return std::nullopt;
  return reader.Bytes(entry.CompressedSize);
}

EFI_STATUS Refuse(EFI_STATUS status, std::string_view reason) {
  NET_Debug_Print(reason);
  return status;
}

EFI_STATUS Unpack(const Entry& entry, ByteSpan data, Buffer& content) {
  auto output = Buffer::Allocate(entry.UncompressedSize);
  if (!output) return EFI_OUT_OF_RESOURCES;
  MutableByteSpan written = *output;
  if (entry.Method == kZipStored) {
    if (data.size() != written.size()) return Refuse(EFI_VOLUME_CORRUPTED, "Stored sizes differ\n");
    CopyBytes(written, data);
  } else {
    NET_Debug_Print("puff \n");
    // The checksum alone decides.
    puff(written, data);
  }
  // The platform refuses to sum no bytes; their checksum is 0.
  uint32_t crc = 0;
  const bool summed =
      written.empty() || !EFI_ERROR(gBS->CalculateCrc32(written.data(), written.size(), &crc));
  if (!summed || crc != entry.Crc32 || written.size() != entry.UncompressedSize) {
    NET_Debug_Print("Check CRC32 error: %x != %x\n", entry.Crc32, crc);
    return EFI_CRC_ERROR;
  }
  NET_Debug_Print("Check CRC32 ok!!\n");
  content = std::move(*output);
  return EFI_SUCCESS;
}

}  // namespace

std::optional<std::u16string_view> ZipMethodName(uint16_t method) {
  switch (method) {
    case kZipStored:
      return u"Stored";
    case kZipDeflated:
      return u"Deflate";
    case kZipDeflate64:
      return u"Deflate64";
    case kZipBzip2:
      return u"bzip2";
    case kZipLzma:
      return u"LZMA";
    case kZipZstandard:
      return u"Zstandard";
    case kZipXz:
      return u"XZ";
    case kZipPpmd:
      return u"PPMd";
    case kZipAesEncrypted:
      return u"AES";
    default:
      return std::nullopt;
  }
}

EFI_STATUS Unzip_ROM(ByteSpan zip, std::u16string_view wanted, UnzippedFile& file, UnzipRefusal* refusal) {
  NET_Debug_Print("Unzip ROM \n");
  const auto directory = FindDirectory(zip);
  const auto entries = directory ? ReadDirectory(zip, *directory) : std::nullopt;
  if (!entries) return Refuse(EFI_VOLUME_CORRUPTED, "No central directory\n");
  const Entry* entry = ChooseEntry(*entries, wanted);
  if (entry == nullptr) return Refuse(EFI_NOT_FOUND, "No file in the archive\n");

  const std::u16string name = DecodeName(*entry);
  NET_Debug_Print(" read Zip File C8outFileName = %s\n", name);
  if (refusal != nullptr) refusal->Method = entry->Method;
  if ((entry->Flags & (kFlagEncrypted | kFlagStrongEncryption)) != 0 || entry->Method == kZipAesEncrypted)
    return Refuse(EFI_ACCESS_DENIED, "The file is encrypted\n");
  if (entry->Method != kZipStored && entry->Method != kZipDeflated) {
    NET_Debug_Print("Compression method %d is not unpacked\n", entry->Method);
    return EFI_UNSUPPORTED;
  }
  if (name.empty() || name.size() > kLongestName || entry->UncompressedSize > kLargestImage)
    return Refuse(EFI_VOLUME_CORRUPTED, "Unusable name or size\n");
  const auto data = FindData(zip, *entry);
  if (!data) return Refuse(EFI_VOLUME_CORRUPTED, "No local header\n");

  Buffer content;
  const EFI_STATUS status = Unpack(*entry, *data, content);
  if (EFI_ERROR(status)) return status;
  file = {name, std::move(content)};
  return EFI_SUCCESS;
}
