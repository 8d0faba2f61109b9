// What the boot pop-ups share: their list and the choice made. Entries are numbered by
// BootListOrder::BootOrder.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/status.h"

extern std::vector<std::u16string> gBootPopupNames;
extern uint16_t gBootPopupCount;
extern uint16_t gBootPopupSelection;

// Announces the entry into setup, reloads the variable cache and fills the list.
EFI_STATUS BuildBootPopupList();

// A plain text pop-up; the default of HOOK_BBS_POPUP.
void ShowTextBootPopup();

// Unless setup was chosen, boots gBootPopupSelection and then the other enabled entries. The default of
// HOOK_BOOT_POPUP_CHOICE.
void BootBbsPopupSelection();

// The same, after leaving word for other drivers that the boot came from the pop-up.
void RecordBbsPopupAndBoot();
