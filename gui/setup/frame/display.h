// The screen and the mouse while the graphical setup runs.
#pragma once

#include <functional>

#include "platform/uefi/status.h"

struct MOUSE_DEVICE_PROTOCOL;

// Null outside the graphical setup.
extern MOUSE_DEVICE_PROTOCOL* gMouseDevice;

// Sets the mode and the display factors, and gives the desktop its screen, its mouse, its pictures and its
// fonts. EFI_NOT_FOUND without a display or a mouse protocol.
EFI_STATUS OpenSetupDisplay();
// Leaves a black screen.
void CloseSetupDisplay();
bool IsSetupDisplayOpen();

// The first mode that is 1024 pixels wide. Does nothing outside the graphical setup.
void SelectGopMode1024();

void ShowMouseCursor(bool shown);
// Slow work should wait, or the pointer would stutter.
bool IsMouseBusy();

// For starting something that takes over the machine: stops the mouse and, should `launch` return, brings
// back mouse, mode and picture.
void RunOutsideSetup(const std::function<void()>& launch);
// The reverse, for a launched program that calls back into setup.
void RunInsideSetup(const std::function<void()>& run);
// For a driver's answer to a press on one of its questions or a change of its value, which may show a screen
// or a box of its own on the text console (a file chooser, a question) and clear it on leaving, or not:
// paints setup's whole picture again afterwards, and drops the input that was meant for the driver's box.
EFI_STATUS CallDriverOverSetup(const std::function<EFI_STATUS()>& call);
