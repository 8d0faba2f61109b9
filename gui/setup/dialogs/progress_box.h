// The progress box. It runs no loop of its own: each call draws it once, and the caller's work goes on.
#pragma once

#include "platform/protocols/post_manager.h"

// A null text leaves the one before. From 100 per cent on, the box says 99 and shows moving dots.
void OpenProgressBox(const char16_t* title, const char16_t* message, size_t percent = 0);
void UpdateProgressBox(const char16_t* title, const char16_t* message, size_t percent);
void CloseProgressBox();

// Stands in for the post manager's ShowProgressMessageBox.
EFI_STATUS GuiDisplayProgress(PROGRESS_BOX_OPERATION operation, const char16_t* title,
                              const char16_t* message, const char16_t* text, size_t percent, void** box,
                              POST_HOT_KEY* key);
