#include "board/legacy/table_copy.h"

#include "platform/hardware/hardware.h"
#include "platform/protocols/legacy_table_copy.h"
#include "platform/support/bytes.h"
#include "platform/support/protocols.h"

namespace board {
namespace {

constexpr EFI_PHYSICAL_ADDRESS kRegionStart = 0xF0000;
constexpr EFI_PHYSICAL_ADDRESS kRegionEnd = 0x100000;

EFI_PHYSICAL_ADDRESS gNextFree = kRegionStart;

EFI_STATUS CopyTable(const void* data, size_t alignment, size_t size, LEGACY_TABLE_LOCATION* location) {
  const EFI_PHYSICAL_ADDRESS address = AlignUp(gNextFree, alignment);
  if (address > kRegionEnd || size > kRegionEnd - address) return EFI_OUT_OF_RESOURCES;
  for (size_t i = 0; i < size; ++i) hardware::WriteMemory8(address + i, static_cast<const uint8_t*>(data)[i]);
  gNextFree = address + size;
  *location = {address, size};
  return EFI_SUCCESS;
}

LEGACY_TABLE_COPY_PROTOCOL gTableCopy{nullptr, CopyTable};

}  // namespace

void InstallLegacyTableCopy() {
  InstallProtocolOnNewHandle(gTableCopy);
}

}  // namespace board
