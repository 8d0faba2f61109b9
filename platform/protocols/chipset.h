// The board's say in direct hardware access. With this protocol installed, the driver's port, memory-mapped,
// model-specific-register, CPUID and time-stamp accesses go to it; a null member leaves that kind of access
// to the processor's own instructions. A real board needs none of it.
#pragma once

#include "platform/uefi/base.h"

struct CPUID_RESULT {
  uint32_t Eax;
  uint32_t Ebx;
  uint32_t Ecx;
  uint32_t Edx;
};

// Widths are in bytes: 1, 2 or 4.
struct CHIPSET_PROTOCOL {
  static constexpr EFI_GUID kGuid = "5E1C7A42-9B0D-4F63-8A57-C3D2E86B1F04"_guid;

  uint32_t (*ReadPort)(CHIPSET_PROTOCOL* This, uint16_t Port, size_t Width);
  void (*WritePort)(CHIPSET_PROTOCOL* This, uint16_t Port, size_t Width, uint32_t Value);
  uint32_t (*ReadMemory)(CHIPSET_PROTOCOL* This, uint64_t Address, size_t Width);
  void (*WriteMemory)(CHIPSET_PROTOCOL* This, uint64_t Address, size_t Width, uint32_t Value);
  // EFI_UNSUPPORTED for a register that the processor does not have.
  EFI_STATUS (*ReadMsr)(CHIPSET_PROTOCOL* This, uint32_t Index, uint64_t* Value);
  EFI_STATUS (*WriteMsr)(CHIPSET_PROTOCOL* This, uint32_t Index, uint64_t Value);
  void (*Cpuid)(CHIPSET_PROTOCOL* This, uint32_t Leaf, uint32_t Subleaf, CPUID_RESULT* Result);
  uint64_t (*ReadTimeStamp)(CHIPSET_PROTOCOL* This);
  // Does not return.
  void (*Halt)(CHIPSET_PROTOCOL* This);
};
