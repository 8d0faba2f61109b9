// Finds files and sections in a firmware image in memory, through nested volumes and compressed sections.
// The image is anybody's: every length in it is checked, and depth and memory are capped.
#pragma once

#include "platform/support/pool.h"
#include "platform/uefi/firmware_file.h"

// What it finds lies in the image or in memory of its own, and so lives no longer than either.
class ImageSearch {
 public:
  // The sections of the file of that name. Volumes are looked for at every multiple of 4 KiB.
  std::optional<ByteSpan> FindFfsFile(ByteSpan image, const EFI_GUID& name);

  // The data of the first section of that type in a run of sections.
  std::optional<ByteSpan> FindSection(ByteSpan sections, EFI_SECTION_TYPE type);

 private:
  struct Section;

  std::optional<ByteSpan> FindInVolume(ByteSpan volume, const EFI_GUID& name);
  std::optional<ByteSpan> ExtractCompressedSection(ByteSpan data);
  std::optional<ByteSpan> ExtractGuidedSection(const Section& section);
  std::optional<ByteSpan> DecodeLzma(ByteSpan packed);
  std::optional<MutableByteSpan> Allocate(uint64_t size);

  std::vector<Buffer> decoded_;
  size_t decoded_bytes_ = 0;
  int depth_ = 0;
};
