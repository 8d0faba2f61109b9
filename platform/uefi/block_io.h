// Disks as blocks.
#pragma once

#include "platform/uefi/status.h"

struct EFI_BLOCK_IO_MEDIA {
  uint32_t MediaId;
  BOOLEAN RemovableMedia;
  BOOLEAN MediaPresent;
  BOOLEAN LogicalPartition;
  BOOLEAN ReadOnly;
  BOOLEAN WriteCaching;
  uint32_t BlockSize;
  uint32_t IoAlign;
  EFI_LBA LastBlock;
};
static_assert(sizeof(EFI_BLOCK_IO_MEDIA) == 32);

struct EFI_BLOCK_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "964E5B21-6459-11D2-8E39-00A0C969723B"_guid;

  uint64_t Revision;
  EFI_BLOCK_IO_MEDIA* Media;
  EFI_STATUS (*Reset)(EFI_BLOCK_IO_PROTOCOL* This, BOOLEAN ExtendedVerification);
  EFI_STATUS (*ReadBlocks)(EFI_BLOCK_IO_PROTOCOL* This, uint32_t MediaId, EFI_LBA Lba, size_t BufferSize,
                           void* Buffer);
  EFI_STATUS (*WriteBlocks)(EFI_BLOCK_IO_PROTOCOL* This, uint32_t MediaId, EFI_LBA Lba, size_t BufferSize,
                            const void* Buffer);
  EFI_STATUS (*FlushBlocks)(EFI_BLOCK_IO_PROTOCOL* This);
};
static_assert(sizeof(EFI_BLOCK_IO_PROTOCOL) == 48);
