// Byte registers in which the platform says what it is.
#pragma once

#include "platform/uefi/status.h"

// The low four bits are the platform type, the top bit a flag of that type.
inline constexpr uint16_t kPlatformTypeRegister = 0x83B0;
// The degrees by which the processor reports more than its real temperature.
inline constexpr uint16_t kCpuTemperatureOffsetRegister = 0x8290;

struct PLATFORM_REGISTER_PROTOCOL {
  static constexpr EFI_GUID kGuid = "9851740C-22E0-440D-9090-EF2D71C251C9"_guid;

  EFI_STATUS (*ReadPlatformRegister)(PLATFORM_REGISTER_PROTOCOL* This, uint16_t Register, uint8_t* Value);
  EFI_STATUS (*ReadProcessorRegister)(PLATFORM_REGISTER_PROTOCOL* This, uint16_t Register, uint8_t* Value);
  void* Reserved[2];
  // Fails while the processor's registers cannot be read.
  EFI_STATUS (*GetProcessorId)(PLATFORM_REGISTER_PROTOCOL* This, uint64_t* Id);
};
static_assert(offsetof(PLATFORM_REGISTER_PROTOCOL, GetProcessorId) == 4 * sizeof(void*));

// On platform types 2 to 5 the memory controller's registers lie behind this pair in the configuration
// window: the index is a channel's base plus the register.
inline constexpr uint64_t kMemoryControllerIndex = 0xF80000B8;
inline constexpr uint64_t kMemoryControllerData = 0xF80000BC;
inline constexpr uint32_t kMemoryChannelBases[] = {0x50000, 0x150000};
