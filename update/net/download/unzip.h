// The first entry of a zip archive, which is the firmware image.
#pragma once

#include "platform/support/pool.h"

struct UnzippedFile {
  // As the archive has it, so it may be any path.
  std::u16string Name;
  Buffer Content;
};

// EFI_CRC_ERROR when the data are damaged or not deflated, EFI_VOLUME_CORRUPTED for an unusable header.
// `file` changes only on success.
EFI_STATUS Unzip_ROM(ByteSpan zip, UnzippedFile& file);
