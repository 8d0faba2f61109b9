#include "tests/update/firmware_images.h"

#include <numeric>

#include <zlib.h>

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

namespace {

constexpr uint8_t kFlashSlot = 0x1D;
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

tools::CapsuleContents NewFirmware() {
  const ByteVector updater = ToVector(BytesOf("stands for the updater's PE image"));
  host::RegisterImage(updater, {StartUpdater});
  ByteVector firmware(50 * board::FlashChip::kSectorSize);
  std::iota(firmware.begin(), firmware.end(), uint8_t{1});
  return {
      firmware, updater,     tools::Sign(updater, SigningKey()), UnicodeToAsciiString(settings::kBoardModel),
      "1203",   "06/30/2019"};
}

ByteVector SignedCapsule(const tools::CapsuleContents& contents) {
  return tools::BuildCapsule(contents, SigningKey());
}

ByteVector OldFirmware() {
  ByteVector firmware(20 * board::FlashChip::kSectorSize, 0x12);
  CopyBytes(firmware, BytesOf(EFI_FIRMWARE_VOLUME_HEADER{.Signature = EFI_FVH_SIGNATURE}));
  return firmware;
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
  gFlash = {};
  EFI_HANDLE controller = host::NewDeviceHandle(host::PciPath(kFlashSlot));
  InstallProtocol(controller, disk);
  return gFlash;
}

// Allocates nothing, so that it can judge a run whose allocations fail.
bool RunsFirmware(const TestFlash& flash, ByteSpan firmware, std::string_view version) {
  std::optional<board::FIRMWARE_SLOT_RECORD> record;
  for (const size_t offset : board::kRecordCopyOffsets) {
    const auto copy = ByteReader(ByteSpan(flash.Content).subspan(offset)).Read<board::FIRMWARE_SLOT_RECORD>();
    const ByteSpan checked = board::ChecksummedBytes(copy);
    if (copy.Signature == board::kSlotRecordSignature && copy.Active < board::kSlotCount &&
        copy.Checksum == crc32(0, checked.data(), checked.size()) &&
        (!record || copy.Sequence > record->Sequence))
      record = copy;
  }
  if (!record) return false;
  const board::FIRMWARE_SLOT& slot = record->Slots[record->Active];
  return slot.Length == firmware.size() && std::string_view(slot.Version, version.size()) == version &&
         (version.size() == sizeof(slot.Version) || slot.Version[version.size()] == 0) &&
         SameBytes(ByteSpan(flash.Content).subspan(board::kSlotOffsets[record->Active], firmware.size()),
                   firmware);
}
