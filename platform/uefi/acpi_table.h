// Publishing ACPI tables.
#pragma once

#include "platform/uefi/status.h"

inline constexpr EFI_GUID EFI_ACPI_20_TABLE_GUID = "8868E871-E4F1-11D3-BC22-0080C73C8881"_guid;
inline constexpr EFI_GUID ACPI_10_TABLE_GUID = "EB9D2D30-2D88-11D3-9A16-0090273FC14D"_guid;

struct [[gnu::packed]] EFI_ACPI_DESCRIPTION_HEADER {
  uint32_t Signature;
  uint32_t Length;
  uint8_t Revision;
  uint8_t Checksum;
  char OemId[6];
  char OemTableId[8];
  uint32_t OemRevision;
  uint32_t CreatorId;
  uint32_t CreatorRevision;
};
static_assert(sizeof(EFI_ACPI_DESCRIPTION_HEADER) == 36);

struct EFI_ACPI_TABLE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "FFE06BDD-6107-46A6-7BB2-5A9C7EC5275C"_guid;

  EFI_STATUS (*InstallAcpiTable)(EFI_ACPI_TABLE_PROTOCOL* This, const void* AcpiTableBuffer,
                                 size_t AcpiTableBufferSize, size_t* TableKey);
  EFI_STATUS (*UninstallAcpiTable)(EFI_ACPI_TABLE_PROTOCOL* This, size_t TableKey);
};
static_assert(sizeof(EFI_ACPI_TABLE_PROTOCOL) == 16);
