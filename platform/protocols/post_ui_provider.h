// Another driver's user interface for POST. When it is installed, popups, the progress bar and the password
// prompts go to it.
#pragma once

#include "platform/protocols/post_manager.h"

enum POST_SHARED_VALUE : uint32_t {
  SHARED_HII_HANDLE = 0,
  SHARED_LANGUAGES = 3,
  SHARED_GRAPHICS_OUTPUT = 4,
  SHARED_POST_STATE = 5,
  SHARED_QUIET_BOOT_ACTIVE = 6,
  SHARED_POST_SCREEN_SETTINGS = 7,
  SHARED_NEXT_FREE_BOOT_OPTION = 8,
  SHARED_NEXT_FREE_DRIVER_OPTION = 9,
  SHARED_BGRT_TABLE = 12,
  SHARED_BGRT_KEY = 13,
};

// An element of SHARED_LANGUAGES.
struct SHARED_LANGUAGE {
  const char* Code;
  const char16_t* UnicodeCode;
  // In the language itself.
  const char16_t* Name;
  EFI_STRING_ID Token;
};
static_assert(sizeof(SHARED_LANGUAGE) == 32 && offsetof(SHARED_LANGUAGE, Token) == 24);

// SHARED_POST_SCREEN_SETTINGS, through which a provider may place the logo.
struct POST_SCREEN_SETTINGS {
  BOOLEAN SetUpDone;
  BOOLEAN CustomPlacement;
  uint16_t CustomX;
  uint16_t CustomY;
  uint16_t CustomWidth;
  uint16_t CustomHeight;
  // 0: pictures are not part of the logo. 1: the next one starts the logo's box. More: they extend it.
  uint8_t LogoTracking;
  uint32_t ScreenWidth;
  uint32_t ScreenHeight;
  uint64_t LogoLeft;
  uint64_t LogoTop;
  uint64_t LogoRight;
  uint64_t LogoBottom;
};
static_assert(sizeof(POST_SCREEN_SETTINGS) == 56);

struct EFI_SYSTEM_TABLE;

struct POST_UI_PROVIDER_PROTOCOL {
  static constexpr EFI_GUID kGuid = "113FD31A-BE8B-418B-B034-7EAFE5C60C99"_guid;

  decltype(POST_MANAGER_PROTOCOL::ShowPostMessageBox) ShowPostMessageBox;
  decltype(POST_MANAGER_PROTOCOL::StartProgressBar) StartProgressBar;
  decltype(POST_MANAGER_PROTOCOL::StepProgressBar) StepProgressBar;
  decltype(POST_MANAGER_PROTOCOL::GetPostState) GetPostState;
  decltype(POST_MANAGER_PROTOCOL::ShowInfoBox) ShowInfoBox;
  decltype(POST_MANAGER_PROTOCOL::ShowPostMenu) ShowPostMenu;
  decltype(POST_MANAGER_PROTOCOL::ShowMessageBoxWithKeys) ShowMessageBoxWithKeys;
  decltype(POST_MANAGER_PROTOCOL::ShowProgressMessageBox) ShowProgressMessageBox;
  decltype(POST_MANAGER_PROTOCOL::ShowTextEntryBox) ShowTextEntryBox;
  EFI_STATUS (*ReadMaskedText)(char16_t* Buffer, size_t MaxLength, size_t Column, size_t Row,
                               size_t Reserved);
  void (*DrawPromptBox)(EFI_STRING_ID Title, size_t Width, size_t* Column, size_t* Row);
  void (*ShowPromptMessage)(size_t Width, EFI_STRING_ID Message, size_t Column, size_t Row, BOOLEAN Wait);
  EFI_STATUS (*Initialize)(EFI_HANDLE ImageHandle, EFI_SYSTEM_TABLE* SystemTable);
  void* Reserved;
  // `Value` is for reading; `Variable` is the engine's own, which the provider may change.
  EFI_STATUS (*SetSharedValue)(POST_SHARED_VALUE Index, BOOLEAN Set, void* Value, void* Variable);
  // Asks for the boot (0) or the setup (1) password. Returns the access level reached, 0 on failure.
  uint32_t (*PasswordPrompt)(uint32_t Gate, size_t* Tries);
};
static_assert(sizeof(POST_UI_PROVIDER_PROTOCOL) == 16 * sizeof(void*));
