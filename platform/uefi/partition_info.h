// What the partition driver read from the table about a partition.
#pragma once

#include "platform/uefi/status.h"

struct [[gnu::packed]] EFI_PARTITION_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "8CF2F62C-BC9B-4821-808D-EC9EC421A1A0"_guid;
  static constexpr uint32_t kRevision = 0x1000;
  enum : uint32_t { TypeOther, TypeMbr, TypeGpt };

  uint32_t Revision;
  uint32_t Type;
  // Non-zero for an EFI system partition.
  uint8_t System;
  uint8_t Reserved[7];
  // The partition's MBR record or GPT entry, as Type says.
  uint8_t Info[128];
};
static_assert(sizeof(EFI_PARTITION_INFO_PROTOCOL) == 144);
