// Asking for the passwords of the locked drives during POST.
#pragma once

#include "post/security/hdd_security.h"

// Deals with the drives that are ready now, and with later ones as they come. A handler of
// HOOK_POST_PASSWORD_CHECK that leaves the check's result alone.
bool RegisterHddSecurityNotify();

// Asks once for each drive that was found locked.
void UnlockLockedHdds();

// The user password, then the master password: five tries in all, which is what a drive allows.
void PromptHddUnlock(EFI_STRING_ID title, HDD_SECURITY_DEVICE& drive);
