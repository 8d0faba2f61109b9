// The progress box: the post manager's ShowProgressMessageBox while setup runs.
#pragma once

#include "platform/protocols/post_manager.h"

// Each call draws the box once and returns. An update keeps a title or message that is null, and needs `box`.
EFI_STATUS GuiDisplayProgress(PROGRESS_BOX_OPERATION operation, const char16_t* title,
                              const char16_t* message, const char16_t* text, size_t percent, void** box,
                              POST_HOT_KEY* key);
