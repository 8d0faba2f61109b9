// The board's flash chip, which in the virtual machine is a small disk of its own. board/flash/slot_record.h
// has its layout.
#pragma once

#include <optional>

#include "board/flash/slot_record.h"
#include "platform/support/bytes.h"
#include "platform/uefi/block_io.h"

namespace board {

class FlashChip {
 public:
  static constexpr size_t kSize = kFlashSize;
  static constexpr size_t kSectorSize = kFlashSectorSize;

  // Connects the chip's controller when that has not been done.
  static std::optional<FlashChip> Find();

  EFI_STATUS Read(size_t offset, MutableByteSpan bytes) const;
  EFI_STATUS Write(size_t offset, ByteSpan bytes) const;

 private:
  explicit FlashChip(EFI_BLOCK_IO_PROTOCOL& disk) : disk_(&disk) {}

  EFI_BLOCK_IO_PROTOCOL* disk_;
};

}  // namespace board
