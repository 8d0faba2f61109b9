#include "board/update/updater.h"

#include "board/flash/firmware_slots.h"
#include "board/update/capsule_format.h"
#include "generated/build_settings.h"
#include "generated/public_key.h"
#include "platform/support/protocols.h"
#include "platform/support/signature.h"
#include "platform/support/strings.h"

namespace board {
namespace {

// The unit of writing, and of progress.
constexpr size_t kBlockSize = 16 * FlashChip::kSectorSize;
constexpr size_t kLargestCapsule = 2 * FlashChip::kSize;
constexpr size_t kSignatureSize = sizeof(settings::kPublicModulus);
constexpr size_t kVersionPartLength = 2;

uint32_t gOptions;
uint32_t gRemainingBlocks;
FLASH_UPDATE_INFO gInfo{.Options = &gOptions, .RemainingCount = &gRemainingBlocks, .ErrorText = ""};

// What gInfo points at.
struct {
  std::string Model;
  std::string VersionParts[2];
  std::string Date;
} gTexts;

void Describe(std::string model, const std::string& version, std::string date) {
  const size_t split = std::min(version.size(), kVersionPartLength);
  gTexts = {std::move(model), {version.substr(0, split), version.substr(split)}, std::move(date)};
  gInfo.Model = gTexts.Model.c_str();
  gInfo.VersionPart1 = gTexts.VersionParts[0].c_str();
  gInfo.VersionPart2 = gTexts.VersionParts[1].c_str();
  gInfo.Date = gTexts.Date.c_str();
}

uint32_t Fail(const char* reason) {
  gInfo.ErrorText = reason;
  return 1;
}

uint32_t CheckImage(const void* image, void (*)(), size_t) {
  const auto& description = *static_cast<const CAPSULE_DESCRIPTION*>(image);
  const EFI_CAPSULE_HEADER& capsule = description.Header.Capsule;
  const size_t signed_size = size_t{description.FirmwareOffset} + description.FirmwareSize;
  if (capsule.CapsuleGuid != gFwCapsuleGuid || capsule.CapsuleImageSize > kLargestCapsule ||
      signed_size < sizeof(description) || signed_size + kSignatureSize != capsule.CapsuleImageSize) {
    return Fail("The image is not laid out for this board.");
  }
  const ByteSpan bytes(static_cast<const uint8_t*>(image), capsule.CapsuleImageSize);
  if (!HasFirmwareSignature(bytes.first(signed_size), bytes.last(kSignatureSize)))
    return Fail("The image's signature is not valid.");

  const std::string model = AsciiFromBytes(BytesOf(description.Model));
  if (model != UnicodeToAsciiString(settings::kBoardModel)) return Fail("The image is for another model.");
  if (description.FirmwareSize == 0 || description.FirmwareSize > kSlotSize ||
      description.FirmwareSize % FlashChip::kSectorSize != 0) {
    return Fail("The image does not fit the flash chip.");
  }
  Describe(model, AsciiFromBytes(BytesOf(description.Version)), AsciiFromBytes(BytesOf(description.Date)));
  // And one for reading the slot back and putting it in force.
  gRemainingBlocks = static_cast<uint32_t>(AlignUp(description.FirmwareSize, kBlockSize) / kBlockSize) + 1;
  return 0;
}

uint32_t WriteSlot(const FlashChip& flash, size_t slot_offset, ByteSpan firmware, void (*progress)()) {
  for (size_t offset = 0; offset < firmware.size(); offset += kBlockSize) {
    const ByteSpan block = firmware.subspan(offset, std::min(kBlockSize, firmware.size() - offset));
    if (EFI_ERROR(flash.Write(slot_offset + offset, block))) return Fail("The flash chip cannot be written.");
    --gRemainingBlocks;
    progress();
  }
  ByteVector read_back(firmware.size());
  if (EFI_ERROR(flash.Read(slot_offset, read_back)) || !SameBytes(read_back, firmware))
    return Fail("The flash chip does not hold what was written.");
  return 0;
}

// The running firmware stays whole until the record names the new one, so a cut at any moment leaves the
// board one that starts.
uint32_t FlashImage(const void* image, void (*progress)(), size_t granularity) {
  // The caller's own check is no proof that these are the same bytes.
  if (const uint32_t refused = CheckImage(image, progress, granularity)) return refused;
  const auto flash = FlashChip::Find();
  if (!flash) return Fail("The flash chip does not answer.");
  auto record = ReadSlotRecord(*flash);
  if (!record) return Fail("The flash chip's slot record is damaged.");

  const auto& description = *static_cast<const CAPSULE_DESCRIPTION*>(image);
  const ByteSpan firmware(static_cast<const uint8_t*>(image) + description.FirmwareOffset,
                          description.FirmwareSize);
  // After a fallback the active slot is the damaged one, and the firmware that runs is in the other.
  const uint8_t target = OtherSlot(StartingSlot(*flash, *record));
  if (const uint32_t failed = WriteSlot(*flash, kSlotOffsets[target], firmware, progress)) return failed;

  FIRMWARE_SLOT& slot = record->Slots[target];
  slot = {.Length = description.FirmwareSize, .Checksum = FlashChecksum(firmware)};
  std::memcpy(slot.Version, description.Version, sizeof(slot.Version));
  record->Active = target;
  if (EFI_ERROR(WriteSlotRecord(*flash, *record))) return Fail("The flash chip cannot be written.");
  --gRemainingBlocks;
  progress();
  return 0;
}

FLASH_UPDATE_PROTOCOL gUpdater{.Info = &gInfo, .FlashImage = FlashImage, .CheckImage = CheckImage};

}  // namespace

void InstallUpdater() {
  // No options chosen, nothing being written and nothing refused yet.
  gOptions = gRemainingBlocks = 0;
  gInfo.ErrorText = "";
  Describe(UnicodeToAsciiString(settings::kBoardModel), UnicodeToAsciiString(settings::kVersion),
           UnicodeToAsciiString(settings::kDate));
  InstallProtocolOnNewHandle(gUpdater);
}

}  // namespace board
