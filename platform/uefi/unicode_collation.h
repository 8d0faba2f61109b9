// Comparing text and changing its case. Both versions of the protocol have these members.
#pragma once

#include "platform/uefi/status.h"

inline constexpr EFI_GUID EFI_UNICODE_COLLATION1_PROTOCOL_GUID = "1D85CD7F-F43D-11D2-9A0C-0090273FC14D"_guid;

struct EFI_UNICODE_COLLATION_PROTOCOL {
  static constexpr EFI_GUID kGuid = "A4C751FC-23AE-4C3E-92E9-4964CF63F349"_guid;

  intptr_t (*StriColl)(EFI_UNICODE_COLLATION_PROTOCOL* This, const char16_t* First, const char16_t* Second);
  BOOLEAN (*MetaiMatch)(EFI_UNICODE_COLLATION_PROTOCOL* This, const char16_t* String,
                        const char16_t* Pattern);
  void (*StrLwr)(EFI_UNICODE_COLLATION_PROTOCOL* This, char16_t* String);
  void (*StrUpr)(EFI_UNICODE_COLLATION_PROTOCOL* This, char16_t* String);
  void* FatToStr;
  void* StrToFat;
  const char* SupportedLanguages;
};
static_assert(sizeof(EFI_UNICODE_COLLATION_PROTOCOL) == 56);
