/*
 * Builds signed firmware images with made-up content and plays a flash chip behind a block device.
 * FirmwareVolume makes the payload, NewFirmware adds an updater with its own signature, and
 * SignedCapsule packs and signs the result. AttachFlash resets the shared gFlash and installs a
 * disk whose callbacks read and write it. After an update, RunsFirmware judges the bytes left in
 * the chip.
 */
#include "tests/update/firmware_images.h"

#include <numeric>

#include <zlib.h>

#include "board/flash/firmware_volume.h"
#include "board/flash/flash_chip.h"
#include "board/update/updater.h"
#include "generated/build_settings.h"
#include "platform/support/protocols.h"
#include "platform/support/strings.h"
#include "platform/uefi/firmware_file.h"
#include "tests/host/handles.h"
#include "tests/host/images.h"
#include "tests/support/built_files.h"
#include "tools/flash/flash_image.h"
#include "tools/volume/volume_builder.h"

namespace {

constexpr uint8_t kFlashSlot = 0x1D;
// The file that stands for the drivers of a firmware volume.
constexpr EFI_GUID kStandInFile = "3B8E6F21-9A4C-4D57-8E12-C6F0A9D3B754"_guid;
constexpr uint32_t kBlockSize = 512;

TestFlash gFlash;

std::string SigningKey() {
  return BuildPath("../development_key.pem");
}

EFI_STATUS ReadBlocks(EFI_BLOCK_IO_PROTOCOL*, uint32_t, EFI_LBA block, size_t size, void* buffer) {
  std::memcpy(buffer, &gFlash.Content[block * kBlockSize], size);
  return EFI_SUCCESS;
}

EFI_STATUS WriteBlocks(EFI_BLOCK_IO_PROTOCOL*, uint32_t, EFI_LBA block, size_t size, const void* buffer) {
  if (gFlash.WriteProtected) return EFI_WRITE_PROTECTED;
  // WritesLeft counts calls, not blocks: with 2 left, two writes succeed and the third fails
  // without touching the content. A write-protected chip refuses earlier and uses up none.
  if (gFlash.WritesLeft == 0) return EFI_DEVICE_ERROR;
  --gFlash.WritesLeft;
  std::memcpy(&gFlash.Content[block * kBlockSize], buffer, size);
  return EFI_SUCCESS;
}

EFI_STATUS StartUpdater(EFI_HANDLE, EFI_LOADED_IMAGE_PROTOCOL&) {
  ++gUpdaterStarts;
  board::InstallUpdater();
  return EFI_SUCCESS;
}

}  // namespace

ByteVector FirmwareVolume(std::string_view version, size_t sectors, uint8_t first_byte) {
  ByteVector content(sectors * board::FlashChip::kSectorSize);
  // The byte value wraps from 255 to 0, so two volumes with different first bytes differ at every
  // offset of this content.
  std::iota(content.begin(), content.end(), first_byte);
  const ByteVector stand_in[] = {tools::Section(EFI_SECTION_RAW, content)};
  const ByteVector version_section[] = {tools::Section(EFI_SECTION_RAW, BytesOfElements(version))};
  const ByteVector files[] = {
      tools::FirmwareFile(kStandInFile, EFI_FV_FILETYPE_FREEFORM, stand_in),
      tools::FirmwareFile(board::kFirmwareVersionFile, EFI_FV_FILETYPE_FREEFORM, version_section)};
  return tools::FirmwareVolume(files);
}

tools::CapsuleContents NewFirmware() {
  const ByteVector updater = ToVector(BytesOf("stands for the updater's PE image"));
  host::RegisterImage(updater, {StartUpdater});
  // The signature here covers the updater alone; the capsule as a whole gets another one in
  // SignedCapsule.
  return {FirmwareVolume("1203", 49, 1),
          updater,
          tools::Sign(updater, SigningKey()),
          UnicodeToAsciiString(settings::kBoardModel),
          "1203",
          "06/30/2019"};
}

ByteVector SignedCapsule(const tools::CapsuleContents& contents) {
  return tools::BuildCapsule(contents, SigningKey());
}

ByteVector ResignedCapsule(const std::function<void(board::CAPSULE_DESCRIPTION&)>& change) {
  const tools::CapsuleContents contents = NewFirmware();
  ByteVector capsule = SignedCapsule(contents);
  // Both signatures are made with the same key, so the length of the updater's tells how much to
  // cut from the capsule's end. The changed description is then signed afresh, or a test would
  // meet a bad signature instead of its own change.
  capsule.resize(capsule.size() - contents.UpdaterSignature.size());
  auto description = ByteReader(capsule).Read<board::CAPSULE_DESCRIPTION>();
  change(description);
  CopyBytes(capsule, BytesOf(description));
  const ByteVector signature = tools::Sign(capsule, SigningKey());
  capsule.insert(capsule.end(), signature.begin(), signature.end());
  return capsule;
}

ByteVector OldFirmware() {
  return FirmwareVolume("1201", 19, 0x12);
}

ByteVector TestFlash::New() {
  return tools::FactoryFlash(OldFirmware(), "1201");
}

TestFlash& AttachFlash() {
  static EFI_BLOCK_IO_MEDIA media{.MediaPresent = true, .BlockSize = kBlockSize};
  static EFI_BLOCK_IO_PROTOCOL disk{.Media = &media,
                                    .ReadBlocks = ReadBlocks,
                                    .WriteBlocks = WriteBlocks,
                                    .FlushBlocks = [](EFI_BLOCK_IO_PROTOCOL*) { return EFI_SUCCESS; }};
  // Rebuilds Content through TestFlash::New and lifts the write protection and the write limit.
  // References from earlier calls refer to this same chip.
  gFlash = {};
  EFI_HANDLE controller = host::NewDeviceHandle(host::PciPath(kFlashSlot));
  InstallProtocol(controller, disk);
  return gFlash;
}

// Allocates nothing, so that it can judge a run whose allocations fail.
bool RunsFirmware(const TestFlash& flash, ByteSpan firmware, std::string_view version) {
  // Among the copies that pass both the slot check and the checksum, the one with the latest
  // sequence wins, so a half-written copy leaves an intact one in force.
  std::optional<board::FIRMWARE_SLOT_RECORD> record;
  for (const size_t offset : board::kRecordCopyOffsets) {
    const auto copy = ByteReader(ByteSpan(flash.Content).subspan(offset)).Read<board::FIRMWARE_SLOT_RECORD>();
    const ByteSpan checked = board::ChecksummedBytes(copy);
    if (board::DescribesPossibleSlots(copy) && copy.Checksum == crc32(0, checked.data(), checked.size()) &&
        (!record || board::IsLaterSequence(copy.Sequence, record->Sequence)))
      record = copy;
  }
  if (!record) return false;
  const board::FIRMWARE_SLOT& slot = record->Slots[record->Active];
  // A version shorter than its field must be followed by a zero, so "120" does not match a stored
  // "1203". One that fills the field has no terminator to check.
  return slot.Length == firmware.size() && std::string_view(slot.Version, version.size()) == version &&
         (version.size() == sizeof(slot.Version) || slot.Version[version.size()] == 0) &&
         SameBytes(ByteSpan(flash.Content).subspan(board::kSlotOffsets[record->Active], firmware.size()),
                   firmware);
}
