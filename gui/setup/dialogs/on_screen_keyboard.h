// The platform's on-screen keyboard, in a window of the graphical setup. It is connected at first need, and
// nothing here does anything on a board without one.
#pragma once

#include "gui/toolkit/widgets/front_end.h"
#include "platform/gfx/geometry.h"
#include "platform/uefi/status.h"

// What WidgetFrontEnd asks for.
void ShowKeyboardForField(KeyboardLayout layout);
void OnScreenKeyboardHide();
bool IsKeyboardWindowPressed();

// The user's own choice: a keyboard that was turned on stays when a field is done.
EFI_STATUS ToggleOnScreenKeyboard();

// However it came to be shown.
void PutKeyboardAway();

// After another page has come to the front. A keyboard that was turned on makes way for a dialog.
void AdaptKeyboardToPage(bool is_dialog);

// At every poll of the pointer. While it is true, the buttons belong to the keyboard.
bool IsPointerOverOnScreenKeyboard(gfx::Point position);

void DisconnectOnScreenKeyboard();
