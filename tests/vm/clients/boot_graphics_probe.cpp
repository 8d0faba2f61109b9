// Logs the boot graphics tables that an operating system would find.
#include <numeric>

#include "platform/protocols/bgrt.h"
#include "platform/runtime/entry.h"
#include "platform/support/print.h"
#include "platform/support/services.h"
#include "platform/support/status_codes.h"
#include "platform/support/strings.h"

namespace {

constexpr size_t kXsdtAddressOffset = 24;

ByteSpan TableAt(uint64_t address) {
  const auto* header = reinterpret_cast<const EFI_ACPI_DESCRIPTION_HEADER*>(address);
  return {reinterpret_cast<const uint8_t*>(header), header->Length};
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  const auto* root = static_cast<const uint8_t*>(GetConfigurationTable(EFI_ACPI_20_TABLE_GUID));
  ByteReader list(TableAt(ByteReader({root + kXsdtAddressOffset, sizeof(uint64_t)}).Read<uint64_t>()));
  list.Skip(sizeof(EFI_ACPI_DESCRIPTION_HEADER));
  while (!list.AtEnd()) {
    const ByteSpan bytes = TableAt(list.Read<uint64_t>());
    const auto table = ByteReader(bytes).Read<BGRT_TABLE>();
    if (table.Header.Signature != kBgrtSignature) continue;
    const uint8_t sum = std::accumulate(bytes.begin(), bytes.end(), 0);
    ReportDebugText(UnicodeToAsciiString(FormatText(
        u"BGRT sum %d status %d bitmap %ld at %d,%d", sum, table.Status, uint64_t{table.ImageAddress},
        uint32_t{table.ImageOffsetX}, uint32_t{table.ImageOffsetY})));
  }
  ReportDebugText("no further tables");
  for (;;) gBS->Stall(1'000'000);
}
