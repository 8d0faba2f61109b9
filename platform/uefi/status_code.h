// Progress, error and debug reports.
#pragma once

#include "platform/uefi/status.h"

inline constexpr uint32_t EFI_PROGRESS_CODE = 0x00000001;
inline constexpr uint32_t EFI_ERROR_CODE = 0x00000002;
inline constexpr uint32_t EFI_DEBUG_CODE = 0x00000003;
inline constexpr uint32_t EFI_STATUS_CODE_TYPE_MASK = 0x000000FF;
inline constexpr uint32_t EFI_ERROR_MAJOR = 0x80000000;

inline constexpr uint32_t EFI_SOFTWARE_DXE_BS_DRIVER = 0x03050000;
inline constexpr uint32_t EFI_SW_PC_USER_SETUP = 0x00000007;

inline constexpr EFI_GUID EFI_STATUS_CODE_DATA_TYPE_STRING_GUID = "92D11080-496F-4D95-BE7E-037488382B0A"_guid;

struct EFI_STATUS_CODE_DATA {
  uint16_t HeaderSize;
  uint16_t Size;
  EFI_GUID Type;
};
static_assert(sizeof(EFI_STATUS_CODE_DATA) == 20);

enum EFI_STRING_TYPE : uint32_t { EfiStringAscii, EfiStringUnicode, EfiStringToken };

struct EFI_STATUS_CODE_STRING_DATA {
  EFI_STATUS_CODE_DATA DataHeader;
  EFI_STRING_TYPE StringType;
  const char* Ascii;
  uint64_t Unused;
};
static_assert(sizeof(EFI_STATUS_CODE_STRING_DATA) == 40);

struct EFI_STATUS_CODE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "D2B2B828-0826-48A7-B3DF-983C006024F0"_guid;

  EFI_STATUS (*ReportStatusCode)(uint32_t Type, uint32_t Value, uint32_t Instance, const EFI_GUID* CallerId,
                                 const EFI_STATUS_CODE_DATA* Data);
};
