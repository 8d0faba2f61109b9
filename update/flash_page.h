// The page of the update utility: the running firmware, the drives and files, the chosen image, the progress.
#pragma once

#include "platform/protocols/flash_update.h"

// Builds the page anew and makes it the current one.
void OpenQkFlashPage();
void ShowQkFlashPage();
void FocusDriveList();

bool IsInternetUpdateOffered();
void SetInternetOnline(bool online);

void ShowNewBiosInfo(const FLASH_UPDATE_INFO& info);

// The bar takes the place of the help until the write has ended. Both put the change on the screen at once.
void ShowFlashProgress(uint32_t done, uint32_t total);
void EndFlashProgress();
