// The platform's decoder of the standard UEFI compression.
#pragma once

#include "platform/uefi/status.h"

struct EFI_DECOMPRESS_PROTOCOL {
  static constexpr EFI_GUID kGuid = "D8117CFE-94A6-11D4-9A3A-0090273FC14D"_guid;

  EFI_STATUS (*GetInfo)(EFI_DECOMPRESS_PROTOCOL* This, const void* Source, uint32_t SourceSize,
                        uint32_t* DestinationSize, uint32_t* ScratchSize);
  EFI_STATUS (*Decompress)(EFI_DECOMPRESS_PROTOCOL* This, const void* Source, uint32_t SourceSize,
                           void* Destination, uint32_t DestinationSize, void* Scratch, uint32_t ScratchSize);
};
static_assert(sizeof(EFI_DECOMPRESS_PROTOCOL) == 16);
