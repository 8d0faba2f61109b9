#include "post/boot/boot_logo_status.h"

#include "platform/support/protocols.h"
#include "post/graphics/boot_graphics_table.h"

void InvalidateBgrtStatus() {
  if (gBgrtTable == nullptr) return;
  gBgrtTable->Status = 0;
  UpdateBgrtChecksum(*gBgrtTable);

  // The platform keeps its own copy of the table.
  auto* acpi = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
  if (acpi == nullptr || EFI_ERROR(acpi->UninstallAcpiTable(acpi, gBgrtKey))) return;
  gBgrtKey = 0;
  acpi->InstallAcpiTable(acpi, gBgrtTable, sizeof(*gBgrtTable), &gBgrtKey);
}

void RemoveBgrtTable() {
  auto* acpi = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
  if (gBgrtTable == nullptr || acpi == nullptr || EFI_ERROR(acpi->UninstallAcpiTable(acpi, gBgrtKey))) return;
  gBS->FreePool(reinterpret_cast<void*>(gBgrtTable->ImageAddress));
  FreePoolAndNull(gBgrtTable);
}
