// Writing the working cache to storage: what a save writes, the stores that refused it, and the flags that
// saves leave for the end of setup. Asking the user and checking the forms is the save flow's.
#pragma once

#include <string>
#include <vector>

#include "engine/variables/save_journal.h"
#include "engine/variables/variable_cache.h"

// Signals to other drivers, by SignalProtocolEvent.
inline constexpr EFI_GUID SAVE_CHANGES_GROUP = "F7AE935C-E0CF-42C6-A634-E92D73AEB107"_guid;
inline constexpr EFI_GUID SETUP_SAVED_GROUP = "D84BEFF0-159A-4B60-9AB9-AC5C474BD3B1"_guid;
inline constexpr EFI_GUID DISCARD_CHANGES_GROUP = "AD138458-C1BF-4D2A-A806-6DFDA004024F"_guid;
inline constexpr EFI_GUID LOAD_DEFAULTS_GROUP = "855FBEB3-0535-4A69-9B6C-2A90E5739707"_guid;
inline constexpr EFI_GUID LEGACY_DEV_ORDER_CHANGED_GROUP = "1B6BC809-C986-4937-934F-1EA58622FE50"_guid;

// The machine is reset when setup ends.
extern bool gResetOnExit;
// Something was saved in this run of setup, so a discard does not call the reset off.
extern bool gChangesSaved;

// A new start of the driver: nothing saved, no reset pending, no store refused.
void ForgetEarlierSaves();

// Stores every variable that differs from storage, between the two save signals, without asking or checking.
// Writes as much as it can and returns the first error.
EFI_STATUS WriteCachedVariables();

// The other drivers' stores that refused what the last save gave them; with any, that save wrote nothing
// else.
const std::vector<RefusedStore>& GetRefusedStores();
// Each name once, separated by commas.
std::u16string JoinStoreNames(const std::vector<std::u16string>& names);
// The titles of their forms.
std::u16string ListRefusedForms();
// The titles of the forms whose stores could not be read when the cache was loaded.
std::u16string ListUnreadableForms();
// Puts the values that those stores hold back into the cache, so that the next save leaves them alone.
void DropRefusedChanges();

// What went wrong, naming the forms that refused their settings.
std::u16string DescribeSaveFailure(EFI_STATUS status);
