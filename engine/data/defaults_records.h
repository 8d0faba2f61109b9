// The variables in which the platform keeps its defaults, and the record format of the defaults images.
#pragma once

#include "platform/uefi/base.h"

inline constexpr char16_t kStdDefaultsName[] = u"StdDefaults";
inline constexpr char16_t kMfgDefaultsName[] = u"MfgDefaults";
inline constexpr EFI_GUID kDefaultsImageGuid = "4599D26F-1A11-49B8-B91F-858745CFF824"_guid;

inline constexpr char16_t kDefaultBootOrderName[] = u"DefaultBootOrder";
inline constexpr EFI_GUID kDefaultBootOrderGuid = "45CF35F6-0D6E-4D04-856A-0370A5B16F53"_guid;
inline constexpr char16_t kDefaultDriverOrderName[] = u"DefaultDriverOrder";
inline constexpr EFI_GUID kDefaultDriverOrderGuid = "DE788BED-B6E2-4290-BDC8-2ABB65D62178"_guid;
inline constexpr char16_t kDefaultLegacyDevOrderName[] = u"DefaultLegacyDevOrder";
inline constexpr EFI_GUID kDefaultLegacyDevOrderGuid = "3C4EAD08-45AE-4315-8D15-A60EAA8CAF69"_guid;

// "NVAR"
inline constexpr uint32_t kNvarSignature = 0x5241564E;
inline constexpr uint16_t kNvarNoSize = 0xFFFF;
inline constexpr uint32_t kNvarNoNext = 0xFFFFFF;

inline constexpr uint8_t NVAR_ATTRIBUTE_ASCII_NAME = 0x02;
inline constexpr uint8_t NVAR_ATTRIBUTE_INLINE_GUID = 0x04;
inline constexpr uint8_t NVAR_ATTRIBUTE_DATA_ONLY = 0x08;
inline constexpr uint8_t NVAR_ATTRIBUTE_EXTENDED_HEADER = 0x10;
inline constexpr uint8_t NVAR_ATTRIBUTE_VALID = 0x80;
inline constexpr uint8_t NVAR_ATTRIBUTE_ERASED = 0xFF;

// In the first byte of an extended header, whose last two bytes are its size. The bytes behind the record's
// header, its size and its attributes then add up to zero.
inline constexpr uint8_t NVAR_EXTENDED_CHECKSUM = 0x01;

// There follow the GUID, or a one-byte index into the GUIDs stacked downwards from the end of the image, and
// the name, neither of which a data-only record has; then the data; then the extended header, if any.
struct [[gnu::packed]] NVAR_RECORD {
  uint32_t Signature;
  uint16_t Size;
  // From this record to a newer copy of the variable.
  uint32_t Next : 24;
  uint32_t Attributes : 8;
};
static_assert(sizeof(NVAR_RECORD) == 10);
