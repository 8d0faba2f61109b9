// The POST screen: the logo on the graphics screen, or the POST image and the messages on the text screen.
#pragma once

#include "platform/uefi/console_control.h"
#include "post/post_state.h"

// Null when the platform has none.
extern EFI_CONSOLE_CONTROL_PROTOCOL* gConsoleControl;

// Does nothing without Console Control.
void SetConsoleScreenMode(EFI_CONSOLE_CONTROL_SCREEN_MODE mode);

// Callers outside want EnsurePostScreenIsSetUp.
void SetUpPostScreen();

// Shows the text screen afresh.
void RedrawPostScreen();

// Leaves the logo screen; EFI_UNSUPPORTED when that is not up.
EFI_STATUS SwitchToPostTextScreen();

void StartPostTimer();
