// The basic types of UEFI. On x86-64, UINTN is size_t and the firmware compiler's own calling convention is
// UEFI's, so the declarations in this folder need neither type aliases nor a calling-convention macro.
#pragma once

#include <cstddef>
#include <cstdint>

using BOOLEAN = uint8_t;
using EFI_STATUS = uint64_t;
using EFI_TPL = size_t;
using EFI_LBA = uint64_t;
using EFI_PHYSICAL_ADDRESS = uint64_t;
using EFI_STRING_ID = uint16_t;

// Opaque pointers of distinct types, so that one cannot be passed for another.
using EFI_HANDLE = struct OpaqueHandle*;
using EFI_EVENT = struct OpaqueEvent*;
using EFI_HII_HANDLE = struct OpaqueHiiHandle*;

// Packed, because GUIDs lie at any offset in forms, device paths and stored records.
struct [[gnu::packed]] EFI_GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];

  friend constexpr bool operator==(const EFI_GUID&, const EFI_GUID&) = default;
};
static_assert(sizeof(EFI_GUID) == 16);

// Never defined: naming it in a constant expression is what makes a malformed GUID a compile error.
void MalformedGuidLiteral();

// "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"_guid
consteval EFI_GUID operator""_guid(const char* text, size_t length) {
  if (length != 36) MalformedGuidLiteral();
  const auto hex = [&text](int digits) {
    if (*text == '-') ++text;
    uint32_t value = 0;
    for (; digits > 0; --digits, ++text) {
      const char lower = static_cast<char>(*text | 0x20);
      const bool decimal = *text >= '0' && *text <= '9';
      if (!decimal && (lower < 'a' || lower > 'f')) MalformedGuidLiteral();
      value = value * 16 + static_cast<uint32_t>(decimal ? *text - '0' : lower - 'a' + 10);
    }
    return value;
  };
  EFI_GUID guid{hex(8), static_cast<uint16_t>(hex(4)), static_cast<uint16_t>(hex(4)), {}};
  for (size_t i = 0; i < sizeof(guid.Data4); ++i) guid.Data4[i] = static_cast<uint8_t>(hex(2));
  return guid;
}

struct EFI_TIME {
  uint16_t Year;
  uint8_t Month;
  uint8_t Day;
  uint8_t Hour;
  uint8_t Minute;
  uint8_t Second;
  uint8_t Pad1;
  uint32_t Nanosecond;
  int16_t TimeZone;
  uint8_t Daylight;
  uint8_t Pad2;
};
static_assert(sizeof(EFI_TIME) == 16);

inline constexpr int16_t EFI_UNSPECIFIED_TIMEZONE = 0x07FF;
