#include "board/flash/firmware_slots.h"

#include "platform/support/services.h"
#include "platform/uefi/firmware_file.h"

namespace board {
namespace {

std::optional<FIRMWARE_SLOT_RECORD> ReadCopy(const FlashChip& flash, size_t offset) {
  ByteVector sector(kFlashSectorSize);
  if (EFI_ERROR(flash.Read(offset, sector))) return std::nullopt;
  const auto record = ByteReader(sector).Read<FIRMWARE_SLOT_RECORD>();
  if (record.Signature != kSlotRecordSignature || record.Active >= kSlotCount ||
      record.Checksum != FlashChecksum(ChecksummedBytes(record))) {
    return std::nullopt;
  }
  return record;
}

}  // namespace

uint32_t FlashChecksum(ByteSpan bytes) {
  uint32_t crc = 0;
  if (!bytes.empty()) gBS->CalculateCrc32(bytes.data(), bytes.size(), &crc);
  return crc;
}

std::optional<FIRMWARE_SLOT_RECORD> ReadSlotRecord(const FlashChip& flash) {
  std::optional<FIRMWARE_SLOT_RECORD> newest;
  for (const size_t offset : kRecordCopyOffsets) {
    const auto copy = ReadCopy(flash, offset);
    if (copy && (!newest || copy->Sequence > newest->Sequence)) newest = copy;
  }
  return newest;
}

bool IsWholeVolume(ByteSpan volume, const FIRMWARE_SLOT& slot) {
  return slot.Length != 0 && volume.size() == slot.Length && FlashChecksum(volume) == slot.Checksum &&
         ByteReader(volume).Read<EFI_FIRMWARE_VOLUME_HEADER>().Signature == EFI_FVH_SIGNATURE;
}

uint8_t StartingSlot(const FlashChip& flash, const FIRMWARE_SLOT_RECORD& record) {
  const FIRMWARE_SLOT& active = record.Slots[record.Active];
  if (active.Length <= kSlotSize) {
    ByteVector volume(active.Length);
    if (!EFI_ERROR(flash.Read(kSlotOffsets[record.Active], volume)) && IsWholeVolume(volume, active))
      return record.Active;
  }
  return OtherSlot(record.Active);
}

EFI_STATUS WriteSlotRecord(const FlashChip& flash, FIRMWARE_SLOT_RECORD record) {
  ++record.Sequence;
  record.Checksum = FlashChecksum(ChecksummedBytes(record));
  ByteVector sector(kFlashSectorSize, 0xFF);
  CopyBytes(sector, BytesOf(record));
  const size_t offset = RecordCopyOffset(record.Sequence);
  if (const EFI_STATUS status = flash.Write(offset, sector); EFI_ERROR(status)) return status;
  const auto written = ReadCopy(flash, offset);
  return written && SameBytes(BytesOf(*written), BytesOf(record)) ? EFI_SUCCESS : EFI_DEVICE_ERROR;
}

}  // namespace board
