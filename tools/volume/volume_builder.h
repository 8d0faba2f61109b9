// Sections, files and firmware volumes, with their alignment and checksums.
#pragma once

#include "platform/support/bytes.h"
#include "platform/uefi/firmware_file.h"

namespace tools {

ByteVector Section(EFI_SECTION_TYPE type, ByteSpan data);
ByteVector FreeformSection(const EFI_GUID& subtype, ByteSpan data);

// The dispatcher starts the file's driver once all of these protocols are installed.
ByteVector DependencySection(std::span<const EFI_GUID> protocols);

// Holds the sections, compressed.
ByteVector LzmaSection(std::span<const ByteVector> sections);

ByteVector FirmwareFile(const EFI_GUID& name, EFI_FV_FILETYPE type, std::span<const ByteVector> sections);
ByteVector FirmwareVolume(std::span<const ByteVector> files);

// A whole flash image ends in the file that holds the reset vector. This one is blank, and reaches from
// behind `files` to the end of their volume.
ByteVector VolumeTopFile(std::span<const ByteVector> files);

}  // namespace tools
