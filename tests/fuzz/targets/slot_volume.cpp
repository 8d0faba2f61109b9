// A slot's firmware volume, which the loader judges by its own bytes where no slot record holds.
#include "board/flash/firmware_volume.h"
#include "tests/fuzz/fuzz_target.h"
#include "tools/volume/volume_builder.h"

namespace {

// The seed is a whole volume: a file of filler and, behind it, the file that holds the version, so
// a reader has to step over one file to find the other.
Inputs PrepareSlotVolume() {
  // Taking the first four bytes leaves out the terminator of the literal.
  const ByteVector version[] = {tools::Section(EFI_SECTION_RAW, BytesOf("1203").first(4))};
  const ByteVector content[] = {tools::Section(EFI_SECTION_RAW, ByteVector(100, 0x5A))};
  const ByteVector files[] = {
      tools::FirmwareFile("0C1D2E3F-4A5B-4C6D-8E7F-8091A2B3C4D5"_guid, EFI_FV_FILETYPE_FREEFORM, content),
      tools::FirmwareFile(board::kFirmwareVersionFile, EFI_FV_FILETYPE_FREEFORM, version)};
  return {tools::FirmwareVolume(files)};
}

void RunSlotVolume(ByteSpan volume) {
  const auto version = board::WholeVolumeVersion(volume);
  // Bytes left over behind the volume must therefore keep it from counting as whole.
  Require(!version || board::VolumeLength(volume) == volume.size(), "a whole volume of another length");
}

const FuzzTargetRegistration kSlotVolume("slot_volume", PrepareSlotVolume, RunSlotVolume);

}  // namespace
