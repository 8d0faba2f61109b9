// Copies a table into the legacy BIOS region, where older operating systems search for it.
#pragma once

#include "platform/uefi/base.h"

struct LEGACY_TABLE_LOCATION {
  EFI_PHYSICAL_ADDRESS Address;
  // What must be cleared to withdraw the copy; a provider may leave it alone.
  uint64_t Size;
};

struct LEGACY_TABLE_COPY_PROTOCOL {
  static constexpr EFI_GUID kGuid = "01FA319E-C36C-4F19-9D9D-D0290DBEE928"_guid;

  void* Reserved;
  EFI_STATUS (*CopyTable)(const void* Data, size_t Alignment, size_t Size, LEGACY_TABLE_LOCATION* Location);
};
