// The user and administrator passwords, and the access level that they grant for the rest of the boot.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/login.h"
#include "platform/support/pool.h"

struct CONTROL_INFO;

// Also publishes the level as "SystemAccess", by which forms grey out their controls.
EFI_STATUS SetSystemAccess(SYSTEM_ACCESS_LEVEL level);

struct InstalledPasswords {
  bool User = false;
  bool Administrator = false;
};

InstalledPasswords GetInstalledPasswords();

// The bytes of the engine's setup variable, from the cache when that holds all of them and else from
// storage. Of any length, or empty.
ByteVector ReadEngineSetupData();

bool IsPasswordControlSet(const CONTROL_INFO& control);

// Asks until a password is right or the tries are used up; undecided in that case.
SYSTEM_ACCESS_LEVEL PromptBootPassword(size_t& tries);

// The gates at POST and at setup entry. Neither returns after three wrong passwords.
// CheckPostPassword, the default of HOOK_POST_PASSWORD_CHECK, says whether it asked.
bool CheckPostPassword();
bool CheckUserPasswordHook();
void CheckSetupEntryPassword();
