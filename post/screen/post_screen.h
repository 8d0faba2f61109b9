// The POST screen: the logo on the graphics screen, or the POST image and the messages on the text screen.
#pragma once

#include "platform/protocols/post_pictures.h"
#include "platform/uefi/console_control.h"
#include "post/post_state.h"

// The user's setting. Any value but the first asks for the logo.
PostLogoMode ReadPostLogoMode();

// Null when the platform has none.
extern EFI_CONSOLE_CONTROL_PROTOCOL* gConsoleControl;

// Does nothing without Console Control.
void SetConsoleScreenMode(EFI_CONSOLE_CONTROL_SCREEN_MODE mode);

// Callers outside want EnsurePostScreenIsSetUp.
void SetUpPostScreen();

// Shows the text screen afresh.
void RedrawPostScreen();

// Puts the display back into the mode that the platform's console laid its text out for, when the logo
// changed it.
void RestoreConsoleVideoMode();

// The same as RedrawPostScreen, after that and after wiping whatever picture the display shows.
void ShowPostTextScreen();

// Leaves the logo screen; EFI_UNSUPPORTED when that is not up.
EFI_STATUS SwitchToPostTextScreen();

// Text does not show on the logo screen. Unlike a switch, this leaves a running hot-key wait in its state.
void LeaveLogoScreenForPopup();

void StartPostTimer();
