// The platform's on-screen keyboard, in a window of the graphical setup.
#pragma once

#include "gui/toolkit/widgets/front_end.h"

// What WidgetFrontEnd asks for.
void ShowKeyboardForField(KeyboardLayout layout);
void OnScreenKeyboardHide();
bool IsKeyboardWindowPressed();
