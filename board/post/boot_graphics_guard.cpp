#include "board/post/boot_graphics_guard.h"

#include "platform/protocols/bgrt.h"
#include "platform/protocols/boot_flow.h"
#include "platform/support/event.h"
#include "platform/support/protocols.h"
#include "platform/uefi/acpi_sdt.h"

namespace board {
namespace {

Event gBootStarting;

void RemoveForeignBgrt(EFI_EVENT, void*) {
  auto* acpi = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
  const auto* tables = LocateProtocol<EFI_ACPI_SDT_PROTOCOL>();
  if (acpi == nullptr || tables == nullptr) return;
  const EFI_ACPI_DESCRIPTION_HEADER* table = nullptr;
  uint32_t version = 0;
  size_t key = 0;
  for (size_t index = 0; !EFI_ERROR(tables->GetAcpiTable(index, &table, &version, &key)); ++index) {
    if (table->Signature != kBgrtSignature || table->CreatorId == kBgrtCreatorId) continue;
    acpi->UninstallAcpiTable(acpi, key);
    return;
  }
}

}  // namespace

void InstallBootGraphicsGuard() {
  // The platform publishes its table when a boot is announced; this signal comes after that.
  CreateProtocolNotifyEvent(gBootStarting, BOOT_IMAGE_STARTING_GUID, RemoveForeignBgrt);
}

}  // namespace board
