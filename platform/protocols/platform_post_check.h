// The platform's own checks at the end of POST, such as a stopped fan, which may stop the boot for a prompt.
#pragma once

#include "platform/uefi/base.h"

// The prompt's way of saying that the user wants setup.
inline constexpr EFI_STATUS kPostCheckEnterSetup = 0x88000001;

struct PLATFORM_POST_CHECK_PROTOCOL {
  static constexpr EFI_GUID kGuid = "3EBBF3E6-455B-4526-8645-AE5DF327FBCD"_guid;

  uint8_t Revision;
  // Either, when 1, calls for the prompt. The short boot path overlooks the first.
  uint8_t Warning;
  uint8_t Error;
  void (*RunChecks)();
  EFI_STATUS (*Prompt)(uint8_t* EnterSetup);
};

struct PLATFORM_POST_CHECK_GATE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "E9B69347-0A01-43BE-99C1-85C0E146D4E0"_guid;

  // EFI_SUCCESS when the prompt may be shown.
  EFI_STATUS (*AllowPrompt)(PLATFORM_POST_CHECK_PROTOCOL* Check);
};
