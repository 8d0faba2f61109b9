// The Start page, whose buttons the user may reorder.
#pragma once

#include "platform/uefi/status.h"

// Makes it the current page.
void ShowStartPage();

// Stores the order of the buttons.
EFI_STATUS SaveStartPageLayout();
