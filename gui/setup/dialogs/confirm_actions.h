// Saving, discarding and leaving, each behind its question; the exit page, the hot keys and drivers' requests
// all come here.
#pragma once

#include <cstdint>

void ConfirmSaveAndExit();
void ConfirmExitWithoutSaving();
void ConfirmSaveChanges();
void ConfirmLoadPreviousValues();
void ConfirmLoadOptimizedDefaults();
void ConfirmSaveUserDefaults();
void ConfirmRestoreUserDefaults();
// In place of a boot or launch while a reset is pending.
void ConfirmSaveAndReset();
void ConfirmResetWithoutSaving();
// Discards too, but ends on the Start page; with another driver's forms it is the same as leaving.
void ConfirmQuitToStartPage();

// Runs the action of a special control of kind SPECIAL_KIND_BOARD_ACTION; an unknown one does nothing.
void RunBoardAction(uint16_t action);

// Settings first; then, only if that worked, the favourites and the Start page's layout. False when the user
// has been told that it did not.
bool SaveEverything();

void QuitSetupAndReset();
