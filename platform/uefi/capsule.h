// The header with which every capsule begins.
#pragma once

#include "platform/uefi/status.h"

struct [[gnu::packed]] EFI_CAPSULE_HEADER {
  EFI_GUID CapsuleGuid;
  uint32_t HeaderSize;
  uint32_t Flags;
  uint32_t CapsuleImageSize;
};
static_assert(sizeof(EFI_CAPSULE_HEADER) == 28);
