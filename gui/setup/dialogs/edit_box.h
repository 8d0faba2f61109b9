// A dialog that asks for one line of text and waits for it.
#pragma once

#include <string>

#include "platform/uefi/base.h"

// `text` is what the field starts with, and changes only when the user commits; true in that case. A null
// handle keeps the title and the prompt of the call before, which are general ones at first.
bool ShowEditBox(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID prompt, std::u16string& text,
                 size_t max_length);
