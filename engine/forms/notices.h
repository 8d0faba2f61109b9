// The engine's messages to the user. They go through the post manager, whose boxes are the graphical ones
// while setup runs.
#pragma once

#include <string>

#include "platform/uefi/base.h"

// A box with an Ok button; false when there is no post manager to show it.
bool ShowNotice(EFI_STRING_ID title, const std::u16string& message);

// A box that closes by itself or, failing that, a line on the console.
void ShowFatalSetupError(EFI_STRING_ID message);

// Tells the user that a save went wrong, naming the forms that refused their settings.
void ReportSaveFailure(EFI_STATUS status);
