// A list to choose one entry from: the post manager's ShowPostMenu while setup runs.
#pragma once

#include "platform/protocols/post_manager.h"

// Writes the caller's index of the chosen item, and only on success. EFI_ABORTED for Esc; EFI_UNSUPPORTED for
// Ok, Cancel, or a list with nothing to choose. A null handle stands for the driver's own strings.
EFI_STATUS GuiShowOptionList(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID help,
                             POST_MENU_ITEM* items, uint16_t count, uint16_t* selection);
