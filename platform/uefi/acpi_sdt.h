// Listing the installed ACPI tables.
#pragma once

#include "platform/uefi/acpi_table.h"

struct EFI_ACPI_SDT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "EB97088E-CFDF-49C6-BE4B-D906A5B20E86"_guid;

  uint32_t AcpiVersion;
  // EFI_NOT_FOUND beyond the last table. The key is that of EFI_ACPI_TABLE_PROTOCOL.
  EFI_STATUS (*GetAcpiTable)(size_t Index, const EFI_ACPI_DESCRIPTION_HEADER** Table, uint32_t* Version,
                             size_t* TableKey);
  void* OtherMembers[7];
};
static_assert(sizeof(EFI_ACPI_SDT_PROTOCOL) == 72);
