#include "tests/update/firmware_images.h"

#include <numeric>

#include "board/flash/flash_chip.h"
#include "board/update/updater.h"
#include "generated/build_settings.h"
#include "platform/support/protocols.h"
#include "platform/support/strings.h"
#include "tests/host/handles.h"
#include "tests/host/images.h"
#include "tests/support/built_files.h"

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

TestFlash& AttachFlash() {
  static EFI_BLOCK_IO_MEDIA media{.MediaPresent = true, .BlockSize = kBlockSize};
  static EFI_BLOCK_IO_PROTOCOL disk{.Media = &media,
                                    .ReadBlocks = ReadBlocks,
                                    .WriteBlocks = WriteBlocks,
                                    .FlushBlocks = [](EFI_BLOCK_IO_PROTOCOL*) { return EFI_SUCCESS; }};
  gFlash.Content.resize(board::FlashChip::kSize);
  EFI_HANDLE controller = host::NewDeviceHandle(host::PciPath(kFlashSlot));
  InstallProtocol(controller, disk);
  return gFlash;
}
