// The graphical message box. It waits for the answer, and may be opened over any other dialog.
#pragma once

#include <string>

#include "engine/text/message_text.h"
#include "platform/protocols/post_manager.h"

// MESSAGE_BOX_OK and MESSAGE_BOX_YES_NO are what they say; any other type has Ok and Cancel. These return
// kButtonOkOrYes or, for Esc too, kButtonCancelOrNo. The ids are of the driver's own strings.
uint8_t ShowMessageBox(const MESSAGE_TEXT& text, MESSAGE_BOX_TYPE type);
uint8_t ShowMessageBoxByIds(EFI_STRING_ID title, EFI_STRING_ID message, MESSAGE_BOX_TYPE type);
uint8_t ShowMessageBoxWithText(EFI_STRING_ID title, const std::u16string& message, MESSAGE_BOX_TYPE type);

// The post manager's ShowPostMessageBox while setup runs.
EFI_STATUS GuiDisplayMessageBox(const char16_t* title, const char16_t* message, MESSAGE_BOX_TYPE type,
                                uint8_t* result);
