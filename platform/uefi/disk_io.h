// Disks as bytes.
#pragma once

#include "platform/uefi/status.h"

struct EFI_DISK_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "CE345171-BA0B-11D2-8E4F-00A0C969723B"_guid;

  uint64_t Revision;
  EFI_STATUS (*ReadDisk)(EFI_DISK_IO_PROTOCOL* This, uint32_t MediaId, uint64_t Offset, size_t BufferSize,
                         void* Buffer);
  EFI_STATUS (*WriteDisk)(EFI_DISK_IO_PROTOCOL* This, uint32_t MediaId, uint64_t Offset, size_t BufferSize,
                          const void* Buffer);
};
static_assert(sizeof(EFI_DISK_IO_PROTOCOL) == 24);
