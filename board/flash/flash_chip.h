// The board's flash chip, which in the virtual machine is a small disk of its own. The firmware volume
// starts at its first byte.
#pragma once

#include <optional>

#include "platform/support/bytes.h"
#include "platform/uefi/block_io.h"

namespace board {

class FlashChip {
 public:
  static constexpr size_t kSize = size_t{8} << 20;
  // Offsets and sizes are multiples of this.
  static constexpr size_t kSectorSize = 4096;

  // Connects the chip's controller when that has not been done.
  static std::optional<FlashChip> Find();

  EFI_STATUS Read(size_t offset, MutableByteSpan bytes) const;
  EFI_STATUS Write(size_t offset, ByteSpan bytes) const;

 private:
  explicit FlashChip(EFI_BLOCK_IO_PROTOCOL& disk) : disk_(&disk) {}

  EFI_BLOCK_IO_PROTOCOL* disk_;
};

}  // namespace board
