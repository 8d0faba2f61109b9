// The firmware image inside a release's zip archive, found through the archive's central directory.
#pragma once

#include "platform/support/pool.h"

struct UnzippedFile {
  // As the archive has it, so it may be any path.
  std::u16string Name;
  Buffer Content;
};

// Why an archive gave no file. `Method` is the compression method of the entry that was refused.
struct UnzipRefusal {
  uint16_t Method = 0;
};

// The compression methods that an entry may name. Only the first two are unpacked.
enum ZipMethod : uint16_t {
  kZipStored = 0,
  kZipDeflated = 8,
  kZipDeflate64 = 9,
  kZipBzip2 = 12,
  kZipLzma = 14,
  kZipZstandard = 93,
  kZipXz = 95,
  kZipPpmd = 98,
  // Strong encryption, with the true method in an extra field.
  kZipAesEncrypted = 99,
};

// The method's usual name, or nothing for a number that has none.
std::optional<std::u16string_view> ZipMethodName(uint16_t method);

// Takes the file entry whose name, without its folder and extension, is `wanted` without its extension;
// else the first file entry. Folders are passed over.
//
// EFI_CRC_ERROR when the data are damaged, EFI_UNSUPPORTED for a method that is not unpacked,
// EFI_ACCESS_DENIED for an encrypted entry, EFI_NOT_FOUND for an archive without files and
// EFI_VOLUME_CORRUPTED for anything else that cannot be read. `file` changes only on success.
EFI_STATUS Unzip_ROM(ByteSpan zip, std::u16string_view wanted, UnzippedFile& file,
                     UnzipRefusal* refusal = nullptr);
