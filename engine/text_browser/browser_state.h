// What the rest of the system needs to know of the text browser. The product never starts it, and all of
// this copes with its absence.
#pragma once

#include <cstddef>
#include <optional>

// Nothing without the text browser.
std::optional<size_t> GetTextBrowserPageIndex();

// Whether a control of the page shown is being edited.
bool IsControlEditActive();

void RequestTextBrowserRedraw();

// The setup tables have changed: the pages are built anew once no handler of theirs is running.
void RebuildTextBrowserPages();

// Destroys the browser or, when an outer setup is still using it, only withdraws its request to exit.
void CleanUpTextBrowser(bool nested);

// Sets the text mode, and the layout that suits its size.
void SetScreenLayout();

// The board's variants of the date, time and numeric controls; a handler of HOOK_PREPARE_SETUP_ITEMS.
void InstallControlActionOverrides();
// The engine's own again, as a new start of the driver has them until that hook runs.
void RestoreOwnControlActions();
