#include "board/update/updater.h"

#include "board/flash/firmware_slots.h"
#include "board/flash/firmware_volume.h"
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

// A text field of the image: printable characters, padded with zeros.
std::optional<std::string> FieldText(std::span<const char> field) {
  const auto end = std::ranges::find(field, '\0');
  const std::string text(field.begin(), end);
  if (!IsPrintableText(text) || std::any_of(end, field.end(), [](char padding) { return padding != '\0'; }))
    return std::nullopt;
  return text;
}

// Every field, before anything is written: an image that would put in force a firmware that does not start,
// or name a version other than the one that runs, is refused.
uint32_t CheckImage(const void* image, void (*)(), size_t) {
  const auto& description = *static_cast<const CAPSULE_DESCRIPTION*>(image);
  const EFI_CAPSULE_HEADER& capsule = description.Header.Capsule;
  const size_t header_size = capsule.HeaderSize;
  const size_t volume_offset = description.Header.VolumeOffset;
  const size_t firmware_offset = description.FirmwareOffset;
  const size_t signed_size = firmware_offset + description.FirmwareSize;
  // The description lies in the header, the updater's volume behind it and the firmware behind that.
  if (capsule.CapsuleGuid != gFwCapsuleGuid || capsule.CapsuleImageSize > kLargestCapsule ||
      header_size < sizeof(description) || header_size > volume_offset || volume_offset >= firmware_offset ||
      signed_size + kSignatureSize != capsule.CapsuleImageSize) {
    return Fail("The image is not laid out for this board.");
  }
  const ByteSpan bytes(static_cast<const uint8_t*>(image), capsule.CapsuleImageSize);
  if (!HasFirmwareSignature(bytes.first(signed_size), bytes.last(kSignatureSize)))
    return Fail("The image's signature is not valid.");

  const auto model = FieldText(description.Model);
  if (model != UnicodeToAsciiString(settings::kBoardModel)) return Fail("The image is for another model.");
  if (description.FirmwareSize == 0 || description.FirmwareSize > kSlotSize ||
      description.FirmwareSize % FlashChip::kSectorSize != 0) {
    return Fail("The image does not fit the flash chip.");
  }
  const auto volume_version = WholeVolumeVersion(bytes.subspan(firmware_offset, description.FirmwareSize));
  if (!volume_version) return Fail("The image's firmware volume is damaged.");
  const auto version = FieldText(description.Version);
  if (version != volume_version) return Fail("The image names another version than its firmware.");
  const auto date = FieldText(description.Date);
  if (!date || date->empty()) return Fail("The image's date is not valid.");
  Describe(*model, *version, *date);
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
  ByteVector slot_bytes;
  const auto start =
      FindStartingFirmware(*flash, [&](uint8_t number, size_t length) -> std::optional<ByteSpan> {
        slot_bytes.resize(length);
        if (EFI_ERROR(flash->Read(kSlotOffsets[number], slot_bytes))) return std::nullopt;
        return slot_bytes;
      });
  // Without a whole slot the firmware that runs is in memory only, and the new one may go anywhere. Where no
  // copy of the record held, the loader started the slot that it found whole, and both copies are written.
  FIRMWARE_SLOT_RECORD record =
      start ? start->Record
            : ReadSlotRecord(*flash).value_or(FIRMWARE_SLOT_RECORD{.Signature = kSlotRecordSignature});
  const bool without_record = !start || start->Reason == StartReason::NoRecord;
  // After a fallback the active slot is the damaged one, and the firmware that runs is in the other.
  const uint8_t target = start ? OtherSlot(start->Slot) : record.Active;
  slot_bytes = {};

  const auto& description = *static_cast<const CAPSULE_DESCRIPTION*>(image);
  const ByteSpan firmware(static_cast<const uint8_t*>(image) + description.FirmwareOffset,
                          description.FirmwareSize);
  if (const uint32_t failed = WriteSlot(*flash, kSlotOffsets[target], firmware, progress)) return failed;

  FIRMWARE_SLOT& slot = record.Slots[target];
  slot = {.Length = description.FirmwareSize, .Checksum = FlashChecksum(firmware)};
  std::memcpy(slot.Version, description.Version, sizeof(slot.Version));
  record.Active = target;
  const EFI_STATUS status =
      without_record ? WriteBothSlotRecords(*flash, record) : WriteSlotRecord(*flash, record);
  if (EFI_ERROR(status)) return Fail("The flash chip cannot be written.");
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
