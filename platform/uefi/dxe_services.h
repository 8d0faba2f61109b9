// The driver dispatcher's services, found among the configuration tables.
#pragma once

#include "platform/uefi/system_table.h"

struct EFI_DXE_SERVICES {
  static constexpr EFI_GUID kGuid = "05AD34BA-6F02-4214-952E-4DA0398E2BB9"_guid;

  EFI_TABLE_HEADER Hdr;
  void* MemoryAndIoSpaceServices[13];
  EFI_STATUS (*Dispatch)();
  void* Schedule;
  void* Trust;
  EFI_STATUS (*ProcessFirmwareVolume)(const void* FirmwareVolumeHeader, size_t Size,
                                      EFI_HANDLE* FirmwareVolumeHandle);
  void* SetMemorySpaceCapabilities;
};
static_assert(sizeof(EFI_DXE_SERVICES) == 168);
