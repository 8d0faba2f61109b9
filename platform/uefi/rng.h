// The platform's random number generator.
#pragma once

#include "platform/uefi/base.h"

struct EFI_RNG_PROTOCOL {
  static constexpr EFI_GUID kGuid = "3152BCA5-EADE-433D-862E-C01CDC291F44"_guid;

  EFI_STATUS (*GetInfo)(EFI_RNG_PROTOCOL* This, size_t* AlgorithmListSize, EFI_GUID* AlgorithmList);
  // A null algorithm is the platform's default one.
  EFI_STATUS (*GetRNG)(EFI_RNG_PROTOCOL* This, const EFI_GUID* Algorithm, size_t ValueLength, uint8_t* Value);
};
static_assert(sizeof(EFI_RNG_PROTOCOL) == 16);
