#include "engine/text/message_text.h"

#include "engine/library/hii_strings.h"
#include "engine/text/popups/message_box.h"
#include "generated/strings.h"
#include "platform/support/variables.h"

// In the order of MESSAGE_ID.
const std::array<MESSAGE_TEXT, MSG_COUNT> gMessageTexts = {{
    {STR_LOAD_PREVIOUS_VALUES, STR_LOAD_PREVIOUS_VALUES_QUESTION},
    {STR_LOAD_FAIL_SAFE_DEFAULTS, STR_LOAD_FAIL_SAFE_DEFAULTS_QUESTION},
    {STR_LOAD_OPTIMIZED_DEFAULTS, STR_LOAD_OPTIMIZED_DEFAULTS_QUESTION},
    {STR_SAVE_SETUP_VALUES, STR_SAVE_CONFIGURATION_QUESTION},
    {STR_SAVE_AND_EXIT, STR_SAVE_AND_EXIT_QUESTION},
    {STR_EXIT_WITHOUT_SAVING, STR_EXIT_WITHOUT_SAVING_QUESTION},
    {STR_SAVE_AND_RESET, STR_SAVE_AND_RESET_QUESTION},
    {STR_RESET_WITHOUT_SAVING, STR_RESET_WITHOUT_SAVING_QUESTION},
    {STR_GENERAL_HELP, STR_GENERAL_HELP_TEXT},
    {STR_SAVE_USER_DEFAULTS, STR_SAVE_CONFIGURATION_QUESTION},
    {STR_RESTORE_USER_DEFAULTS, STR_RESTORE_USER_DEFAULTS_QUESTION},
    {STR_ERROR, STR_INVALID_PASSWORD},
    {STR_WARNING, STR_CLEAR_OLD_PASSWORD_QUESTION},
    {STR_WARNING, STR_CLEAR_OLD},
    {STR_WARNING, STR_SECURE_BOOT_SHELL},
    {STR_ERROR, STR_INVALID_INPUT_RANGE},
    {STR_WARNING, STR_RESERVED_BOOT_OPTION},
    {STR_WARNING, STR_BOOT_OPTION_NAME_RESERVED},
    {STR_WARNING, STR_SET_BOOT_OPTION},
    {STR_WARNING, STR_SET_DRIVER_OPTION},
}};

MESSAGE_TEXT GetShellNotStartedText() {
  constexpr uint8_t kSecureBootOn = 1;
  if (ReadVariableAs<uint8_t>(u"SecureBoot", EFI_GLOBAL_VARIABLE) == kSecureBootOn) {
    return gMessageTexts[MSG_SECURE_BOOT_SHELL];
  }
  return {STR_WARNING, STR_SHELL_NOT_FOUND};
}

uint8_t ShowTextMessageBox(const MESSAGE_TEXT& text, MESSAGE_BOX_TYPE type) {
  if (gST->ConOut == nullptr) return kButtonNone;
  MESSAGE_BOX box({.Title = text.TitleStringId != 0 ? GetText(text.TitleStringId) : u"",
                   .Message = GetText(text.HiiHandle, text.MessageStringId),
                   .Type = type});
  return RunMessageBoxLoop(box);
}
