// Finds files and sections in a firmware image in memory, through nested volumes and compressed sections.
// The image is anybody's: every length in it is checked, and depth and memory are capped.
//
// A GUID-defined section names the protocol that opens it. The image is not trusted yet, so it is opened
// only by the kinds that this search knows or that the platform's own volumes use, never by a protocol
// that the image alone says is one.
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
  // With `file`, the first such file in the volumes of the sections found, else the first section's data.
  std::optional<ByteSpan> SearchSections(ByteSpan sections, EFI_SECTION_TYPE type, const EFI_GUID* file);
  bool IsOpenable(const EFI_GUID& kind);
  static void AddSectionKinds(ByteSpan volume, std::vector<EFI_GUID>& kinds);
  std::optional<ByteSpan> ExtractCompressedSection(ByteSpan data);
  std::optional<ByteSpan> ExtractGuidedSection(const Section& section);
  std::optional<ByteSpan> DecodeLzma(ByteSpan packed);
  std::optional<MutableByteSpan> Allocate(uint64_t size);

  std::vector<Buffer> decoded_;
  // Learnt from the platform's volumes when a section first asks.
  std::optional<std::vector<EFI_GUID>> openable_;
  size_t decoded_bytes_ = 0;
  int depth_ = 0;
};
