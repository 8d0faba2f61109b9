// The slot record on the board's flash chip: which of the two firmware volumes starts, and what each holds.
#pragma once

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

inline uint8_t OtherSlot(uint8_t slot) {
  return static_cast<uint8_t>((slot + 1) % kSlotCount);
}

// Whether the bytes read from a slot are the volume that the record describes.
bool IsWholeVolume(ByteSpan volume, const FIRMWARE_SLOT& slot);

// The slot that the loader starts: the active one, or the other when the active one is not whole.
uint8_t StartingSlot(const FlashChip& flash, const FIRMWARE_SLOT_RECORD& record);

}  // namespace board
