// How the board's flash chip is laid out: two slots for firmware volumes, and a record of which of them
// starts and what each holds. An update writes the slot that is not running and only then names it in the
// record, so that a power cut at any moment leaves one whole firmware that the loader can start.
//
// The record is kept twice, in a sector each; a write replaces the older copy, and the later of the copies
// whose checksum holds and whose slots could be whole is the one that counts. A cut during that write spoils
// only the copy that was no longer in force. Where no copy holds, the slots' own volumes say which firmware
// starts.
#pragma once

#include <cstddef>

#include "platform/support/bytes.h"

namespace board {

inline constexpr size_t kFlashSize = size_t{16} << 20;
// Offsets and sizes of writes are multiples of this.
inline constexpr size_t kFlashSectorSize = 4096;

inline constexpr size_t kSlotCount = 2;
inline constexpr size_t kRecordCopyOffsets[] = {0, kFlashSectorSize};
inline constexpr size_t kSlotOffsets[kSlotCount] = {size_t{64} << 10, size_t{8} << 20};
inline constexpr size_t kSlotSize = kSlotOffsets[1] - kSlotOffsets[0];
static_assert(kSlotOffsets[1] + kSlotSize <= kFlashSize);

inline constexpr uint32_t kSlotRecordSignature = 0x544C5356;  // "VSLT"

struct [[gnu::packed]] FIRMWARE_SLOT {
  // As in the image it came from, padded with zeros.
  char Version[8];
  // Of the volume at the start of the slot; 0 when the slot holds none.
  uint32_t Length;
  // CRC-32 of those bytes.
  uint32_t Checksum;
};
static_assert(sizeof(FIRMWARE_SLOT) == 16);

struct [[gnu::packed]] FIRMWARE_SLOT_RECORD {
  uint32_t Signature;
  uint32_t Sequence;
  // The slot that the loader starts; the other is its fallback.
  uint8_t Active;
  uint8_t Reserved[3];
  FIRMWARE_SLOT Slots[kSlotCount];
  // CRC-32 of the bytes before it.
  uint32_t Checksum;
};
static_assert(sizeof(FIRMWARE_SLOT_RECORD) == 48);

inline ByteSpan ChecksummedBytes(const FIRMWARE_SLOT_RECORD& record) {
  return BytesOf(record).first(offsetof(FIRMWARE_SLOT_RECORD, Checksum));
}

// The copy that a record of this sequence number replaces. The count of copies divides 2^32, so the copies
// keep taking turns when the number wraps.
inline size_t RecordCopyOffset(uint32_t sequence) {
  return kRecordCopyOffsets[sequence % std::size(kRecordCopyOffsets)];
}

// Whether `sequence` was written after `other`. The numbers wrap, and the two copies are never more than a
// few writes apart, so the one up to 2^31 ahead is the later.
constexpr bool IsLaterSequence(uint32_t sequence, uint32_t other) {
  return static_cast<int32_t>(sequence - other) > 0;
}

// Whether the slots that a copy describes fit their places: a copy whose checksum holds over lengths that no
// update writes is no guide to what starts.
constexpr bool DescribesPossibleSlots(const FIRMWARE_SLOT_RECORD& record) {
  if (record.Signature != kSlotRecordSignature || record.Active >= kSlotCount) return false;
  for (const FIRMWARE_SLOT& slot : record.Slots)
    if (slot.Length > kSlotSize || slot.Length % kFlashSectorSize != 0) return false;
  return record.Slots[record.Active].Length != 0;
}

}  // namespace board
