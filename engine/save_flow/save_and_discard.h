// Setup's ways out: saving, discarding and loading defaults, with the user's confirmation, the forms'
// conditions and callbacks, and the other drivers' signals. Only saving writes settings to storage, and none
// of them ends setup by itself.
#pragma once

#include "engine/variables/cache_save.h"

struct MESSAGE_TEXT;
struct PAGE_INFO;

// A confirmation is asked in a text-mode box; null asks nothing. `shown_page` is the page that the caller
// shows, whose inconsistency conditions must hold too. False when the user declines, a form objects or a
// write fails; the user has been told of the last two.
bool SaveChanges(const MESSAGE_TEXT* confirmation, const PAGE_INFO* shown_page = nullptr);
bool SaveChangesAndReset(const PAGE_INFO* shown_page = nullptr);

// EFI_ABORTED when the user declines.
EFI_STATUS DiscardChanges(bool ask_first);

// Asks; true means leave setup.
bool ExitWithoutSaving();

void LoadDefaults(const VariableCache& defaults, const MESSAGE_TEXT* confirmation);
