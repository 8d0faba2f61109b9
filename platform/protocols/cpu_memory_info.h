// What the platform knows about its processor and its memory modules.
#pragma once

#include "platform/uefi/status.h"

struct CPU_MEMORY_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "B17F40C8-6E25-4D93-A5C1-92E8D73F0A46"_guid;

  uint32_t CpuMegahertz;
  uint32_t BusTenthsOfMegahertz;
  uint32_t RatioThousandths;
  uint32_t MemoryMegahertz;
  uint32_t MemoryMegabytes;
};

struct CPU_NAME_RECORD {
  // Terminated unless it is full.
  char Name[48];
};

struct CPU_NAME_PROTOCOL {
  static constexpr EFI_GUID kGuid = "E4529D6B-81A0-4F7C-B3D8-5C06A1F9E723"_guid;

  // The record stays the protocol's.
  EFI_STATUS (*GetProcessor)(CPU_NAME_PROTOCOL* This, size_t Socket, const CPU_NAME_RECORD** Record);
};

// A1, A2, B1 and B2.
inline constexpr size_t kDimmCount = 4;

struct DIMM_INFO {
  // Terminated unless it is full.
  char16_t Name[24];
  uint32_t Megabytes;
  uint32_t Megahertz;
};

struct DIMM_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "7A0D63E9-2BC5-4718-9F4E-C8B35D1A6072"_guid;

  // EFI_NOT_FOUND for an empty slot.
  EFI_STATUS (*GetModule)(DIMM_INFO_PROTOCOL* This, size_t Slot, DIMM_INFO* Info);
};
