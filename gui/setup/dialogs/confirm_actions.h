// Saving, discarding and leaving, each behind its question; the exit page, the hot keys and drivers' requests
// all come here.
#pragma once

#include "gui/setup/dialogs/change_log.h"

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

// The settings, the favourites, the Start page's layout and, when given, the change log, all in one save that
// is all or nothing. When another driver's form refuses its settings, the user may drop that form's changes
// and save the rest, and their lines leave the log. False when nothing was saved, or not all; the user has
// been told.
bool SaveEverything(std::vector<ChangeLine> log = {});

void QuitSetupAndReset();
