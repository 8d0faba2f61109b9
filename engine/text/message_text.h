// The engine's questions and error messages, shared by the text-mode and the graphical message box.
#pragma once

#include <array>

#include "engine/library/hii.h"
#include "platform/protocols/post_manager.h"

struct MESSAGE_TEXT {
  // A string of the driver's own; 0 for no title.
  EFI_STRING_ID TitleStringId;
  EFI_STRING_ID MessageStringId;
  // Of the message.
  EFI_HII_HANDLE HiiHandle = OwnStringsHandle();
};

// Indexes into gMessageTexts.
enum MESSAGE_ID {
  MSG_LOAD_PREVIOUS_VALUES,
  MSG_LOAD_FAIL_SAFE_DEFAULTS,
  MSG_LOAD_OPTIMIZED_DEFAULTS,
  MSG_SAVE_SETUP_VALUES,
  MSG_SAVE_AND_EXIT,
  MSG_EXIT_WITHOUT_SAVING,
  MSG_SAVE_AND_RESET,
  MSG_RESET_WITHOUT_SAVING,
  MSG_GENERAL_HELP,
  MSG_SAVE_USER_DEFAULTS,
  MSG_RESTORE_USER_DEFAULTS,
  MSG_INVALID_PASSWORD,
  MSG_CLEAR_OLD_PASSWORD,
  MSG_CLEAR_OLD,
  MSG_SECURE_BOOT_SHELL,
  MSG_INVALID_INPUT_RANGE,
  MSG_RESERVED_BOOT_OPTION,
  MSG_BOOT_OPTION_NAME_RESERVED,
  MSG_SET_BOOT_OPTION,
  MSG_SET_DRIVER_OPTION,
  MSG_COUNT
};

extern const std::array<MESSAGE_TEXT, MSG_COUNT> gMessageTexts;

// Why a shell did not start: Secure Boot refused it when it is on, else none was found.
MESSAGE_TEXT GetShellNotStartedText();

// A modal box on the text screen. Returns the button; only kButtonOkOrYes is consent.
uint8_t ShowTextMessageBox(const MESSAGE_TEXT& text, MESSAGE_BOX_TYPE type);
