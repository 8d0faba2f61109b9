#include "board/flash/firmware_slots.h"

#include <vector>

#include "board/flash/firmware_volume.h"
#include "platform/support/services.h"
#include "platform/support/strings.h"
#include "platform/uefi/firmware_file.h"

namespace board {
namespace {

std::optional<FIRMWARE_SLOT_RECORD> ReadCopy(const FlashChip& flash, size_t offset) {
  ByteVector sector(kFlashSectorSize);
  if (EFI_ERROR(flash.Read(offset, sector))) return std::nullopt;
  const auto record = ByteReader(sector).Read<FIRMWARE_SLOT_RECORD>();
  if (!DescribesPossibleSlots(record) || record.Checksum != FlashChecksum(ChecksummedBytes(record)))
    return std::nullopt;
  return record;
}

// The copies that hold, the later first.
std::vector<FIRMWARE_SLOT_RECORD> ReadCopies(const FlashChip& flash) {
  std::vector<FIRMWARE_SLOT_RECORD> copies;
  for (const size_t offset : kRecordCopyOffsets) {
    const auto copy = ReadCopy(flash, offset);
    if (!copy) continue;
    const bool later = !copies.empty() && IsLaterSequence(copy->Sequence, copies.front().Sequence);
    copies.insert(later ? copies.begin() : copies.end(), *copy);
  }
  return copies;
}

std::optional<ByteSpan> ReadDescribedSlot(const SlotReader& read, uint8_t number, const FIRMWARE_SLOT& slot) {
  const auto volume = slot.Length != 0 ? read(number, slot.Length) : std::nullopt;
  return volume && IsWholeVolume(*volume, slot) ? volume : std::nullopt;
}

// What the slot's own volume says of it; a length of 0 when it is not whole.
FIRMWARE_SLOT JudgeSlot(const SlotReader& read, uint8_t number) {
  const auto header = read(number, kFlashSectorSize);
  const auto length = header ? VolumeLength(*header) : std::nullopt;
  if (!length || *length > kSlotSize || *length % kFlashSectorSize != 0) return {};
  const auto volume = read(number, *length);
  const auto version = volume ? WholeVolumeVersion(*volume) : std::nullopt;
  if (!version) return {};
  FIRMWARE_SLOT slot{.Length = static_cast<uint32_t>(*length), .Checksum = FlashChecksum(*volume)};
  version->copy(slot.Version, sizeof(slot.Version));
  return slot;
}

// Versions are numbers of as many digits as a release needs.
bool IsHigherVersion(const FIRMWARE_SLOT& slot, const FIRMWARE_SLOT& other) {
  const std::string version = AsciiFromBytes(BytesOf(slot.Version));
  const std::string other_version = AsciiFromBytes(BytesOf(other.Version));
  return version.size() != other_version.size() ? version.size() > other_version.size()
                                                : version > other_version;
}

// The whole volume of the higher version, and a record that describes both slots as they are.
std::optional<FirmwareStart> StartWithoutRecord(const SlotReader& read, uint32_t sequence) {
  FIRMWARE_SLOT_RECORD record{.Signature = kSlotRecordSignature, .Sequence = sequence};
  std::optional<uint8_t> chosen;
  for (uint8_t number = 0; number < kSlotCount; ++number) {
    record.Slots[number] = JudgeSlot(read, number);
    if (record.Slots[number].Length != 0 &&
        (!chosen || IsHigherVersion(record.Slots[number], record.Slots[*chosen])))
      chosen = number;
  }
  if (!chosen) return std::nullopt;
  record.Active = *chosen;
  // The reader keeps only what it read last.
  const auto volume = ReadDescribedSlot(read, *chosen, record.Slots[*chosen]);
  if (!volume) return std::nullopt;
  return FirmwareStart{record, *chosen, StartReason::NoRecord, *volume};
}

}  // namespace

uint32_t FlashChecksum(ByteSpan bytes) {
  uint32_t crc = 0;
  if (!bytes.empty()) gBS->CalculateCrc32(bytes.data(), bytes.size(), &crc);
  return crc;
}

std::optional<FIRMWARE_SLOT_RECORD> ReadSlotRecord(const FlashChip& flash) {
  const auto copies = ReadCopies(flash);
  return copies.empty() ? std::nullopt : std::optional(copies.front());
}

bool IsWholeVolume(ByteSpan volume, const FIRMWARE_SLOT& slot) {
  return slot.Length != 0 && volume.size() == slot.Length && FlashChecksum(volume) == slot.Checksum &&
         ByteReader(volume).Read<EFI_FIRMWARE_VOLUME_HEADER>().Signature == EFI_FVH_SIGNATURE;
}

std::u16string PrintableVersion(const FIRMWARE_SLOT& slot) {
  return PrintableText(BytesOf(slot.Version));
}

std::optional<FirmwareStart> FindStartingFirmware(const FlashChip& flash, const SlotReader& read) {
  const auto copies = ReadCopies(flash);
  for (const FIRMWARE_SLOT_RECORD& copy : copies) {
    const uint8_t active = copy.Active;
    const uint8_t other = OtherSlot(active);
    if (const auto volume = ReadDescribedSlot(read, active, copy.Slots[active]))
      return FirmwareStart{copy, active, StartReason::Active, *volume};
    if (const auto volume = ReadDescribedSlot(read, other, copy.Slots[other]))
      return FirmwareStart{copy, other, StartReason::Fallback, *volume};
  }
  return StartWithoutRecord(read, copies.empty() ? 0 : copies.front().Sequence);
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

EFI_STATUS WriteBothSlotRecords(const FlashChip& flash, FIRMWARE_SLOT_RECORD record) {
  for (size_t copy = 0; copy < std::size(kRecordCopyOffsets); ++copy, ++record.Sequence)
    if (const EFI_STATUS status = WriteSlotRecord(flash, record); EFI_ERROR(status)) return status;
  return EFI_SUCCESS;
}

}  // namespace board
