// The built firmware on the test's machine, started piece by piece as the dispatcher would.
#pragma once

#include "platform/uefi/base.h"

// Mounts the built firmware volume and gives gImageHandle the driver's file and strings. The functions
// below do this when it has not been done.
void MountFirmwareVolume();

// Enough for code that only fetches the driver's strings: sets gHiiHandle.
void RegisterDriverStrings();

// The board's driver. A test that edits the board's variables does so between this and StartDriver.
void StartBoard();

// The setup driver's entry, after StartBoard when that has not been called.
EFI_STATUS StartDriver();

// Both, and then the boot manager through host::Start: the test goes on with host::Press and host::RunUntil.
void StartPost();
