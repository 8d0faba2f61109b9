// The slot record on the board's flash chip: which of the two firmware volumes starts, and what each holds.
#pragma once

#include <functional>
#include <optional>

#include "board/flash/flash_chip.h"
#include "board/flash/slot_record.h"

namespace board {

// CRC-32, as the record keeps it.
uint32_t FlashChecksum(ByteSpan bytes);

// The copy in force. None when neither copy holds, which no update leaves behind.
std::optional<FIRMWARE_SLOT_RECORD> ReadSlotRecord(const FlashChip& flash);

// Puts `record` in force with the next sequence number, over the older copy, and reads it back.
EFI_STATUS WriteSlotRecord(const FlashChip& flash, FIRMWARE_SLOT_RECORD record);

// The same, over both copies: for a record that the slots' volumes gave, where no copy held.
EFI_STATUS WriteBothSlotRecords(const FlashChip& flash, FIRMWARE_SLOT_RECORD record);

inline uint8_t OtherSlot(uint8_t slot) {
  return static_cast<uint8_t>((slot + 1) % kSlotCount);
}

// Whether the bytes read from a slot are the volume that the record describes.
bool IsWholeVolume(ByteSpan volume, const FIRMWARE_SLOT& slot);

// The version that a slot describes, as a console may print it.
std::u16string PrintableVersion(const FIRMWARE_SLOT& slot);

enum class StartReason {
  // The record's active slot.
  Active,
  // The record's other slot, for the active one is damaged.
  Fallback,
  // The whole volume of the higher version, for no copy of the record holds.
  NoRecord,
};

struct FirmwareStart {
  // The copy in force; after NoRecord, one made from the slots' volumes, which no copy on the flash holds
  // yet.
  FIRMWARE_SLOT_RECORD Record;
  uint8_t Slot;
  StartReason Reason;
  ByteSpan Volume;
};

// Reads the first `length` bytes of slot `number` into memory of the reader's, which lasts until its next
// call; nothing when the chip cannot be read or no memory is left.
using SlotReader = std::function<std::optional<ByteSpan>(uint8_t number, size_t length)>;

// The firmware that the loader starts: that of the copy in force, or of the older copy where the newer one
// names no slot that is whole, or where neither does, that of the slots' own volumes. None when no slot is
// whole.
std::optional<FirmwareStart> FindStartingFirmware(const FlashChip& flash, const SlotReader& read);

}  // namespace board
