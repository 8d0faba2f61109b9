// The strings of the HII database. Sizes are in bytes.
#pragma once

#include "platform/uefi/status.h"

struct EFI_HII_STRING_PROTOCOL {
  static constexpr EFI_GUID kGuid = "0FD96974-23AA-4CDC-B9CB-98D17750322A"_guid;

  EFI_STATUS (*NewString)(EFI_HII_STRING_PROTOCOL* This, EFI_HII_HANDLE PackageList, EFI_STRING_ID* StringId,
                          const char* Language, const char16_t* LanguageName, const char16_t* String,
                          const void* StringFontInfo);
  EFI_STATUS (*GetString)(EFI_HII_STRING_PROTOCOL* This, const char* Language, EFI_HII_HANDLE PackageList,
                          EFI_STRING_ID StringId, char16_t* String, size_t* StringSize,
                          void** StringFontInfo);
  EFI_STATUS (*SetString)(EFI_HII_STRING_PROTOCOL* This, EFI_HII_HANDLE PackageList, EFI_STRING_ID StringId,
                          const char* Language, const char16_t* String, const void* StringFontInfo);
  EFI_STATUS (*GetLanguages)(EFI_HII_STRING_PROTOCOL* This, EFI_HII_HANDLE PackageList, char* Languages,
                             size_t* LanguagesSize);
  void* GetSecondaryLanguages;
};
static_assert(sizeof(EFI_HII_STRING_PROTOCOL) == 40);
