// The engine's services to a board's other drivers. On the setup driver's image handle from the first start
// of setup on. No member takes a `This` argument.
#pragma once

#include "platform/protocols/post_manager.h"

// Signalled, as a protocol that comes and goes, at every start of setup.
inline constexpr EFI_GUID SETUP_SERVICES_READY_GUID = "56A12F31-1AE8-47E8-AB28-4AAF6BDAA834"_guid;

struct SETUP_CACHED_VARIABLE {
  void* Value;
  size_t Size;
};

// Both hold until the next call into the engine.
struct SETUP_VARIABLE_CACHE_INFO {
  SETUP_CACHED_VARIABLE* Cache;
  // An offset table of 128-byte variable records, as in the setup data.
  const void* VariableTable;
};

struct SETUP_MESSAGE_TEXT {
  uint16_t Reserved;
  EFI_STRING_ID TitleStringId;
  EFI_HII_HANDLE HiiHandle;
  EFI_STRING_ID MessageStringId;
};
static_assert(sizeof(SETUP_MESSAGE_TEXT) == 24);

enum USER_PROFILE_MODE : size_t {
  USER_PROFILE_IMPORT = 0,
  USER_PROFILE_EXPORT = 1,
};

// Takes the bytes of a profile, or hands them out in pool memory that the caller frees.
using USER_PROFILE_TRANSFER = EFI_STATUS (*)(USER_PROFILE_MODE Mode, size_t* Size, void** Data);

// Why an import was refused.
inline constexpr EFI_STATUS kUserProfileDamaged = static_cast<EFI_STATUS>(-1);
inline constexpr EFI_STATUS kUserProfileOtherPlatform = static_cast<EFI_STATUS>(-2);
inline constexpr EFI_STATUS kUserProfileOtherProcessor = static_cast<EFI_STATUS>(-3);
inline constexpr EFI_STATUS kUserProfileOtherVersion = static_cast<EFI_STATUS>(-4);

struct SETUP_SERVICES_PROTOCOL {
  static constexpr EFI_GUID kGuid = "451175CF-377B-4BBC-B0C3-F592C4920871"_guid;

  EFI_STATUS (*GetVariableCacheInfo)(SETUP_VARIABLE_CACHE_INFO* Info);
  EFI_STATUS (*SetVariableByIndex)(uint32_t Index, const void* Value, size_t Size);
  // The stored value, in pool memory that the caller frees.
  void* (*GetVariableByIndex)(uint32_t Index, size_t* Size);
  // The button chosen; kButtonNone on failure.
  uint8_t (*ShowMessageBoxByStringIds)(const SETUP_MESSAGE_TEXT* Text, MESSAGE_BOX_TYPE Type);
  // The working value itself: changing it changes what is saved.
  EFI_STATUS (*FindCachedVariable)(const char16_t* Name, const EFI_GUID* Guid, void** Value, size_t* Size);
  // During the commit of a text field: bit 0 when '+' caused it, bit 1 for '-'.
  uint32_t (*GetEditKeyFlags)();
  size_t (*Reserved)();
  // `Size` is in bytes.
  EFI_STATUS (*ShowGraphicalPopup)(EFI_HII_HANDLE Strings, EFI_STRING_ID Title, EFI_STRING_ID Message,
                                   char16_t* Text, size_t Size);
  EFI_STATUS (*RunUserProfileAddOn)(USER_PROFILE_TRANSFER Transfer);
  void (*LoadOptimalDefaults)();
};
static_assert(sizeof(SETUP_SERVICES_PROTOCOL) == 10 * sizeof(void*));
