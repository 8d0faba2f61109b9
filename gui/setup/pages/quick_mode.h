// Quick mode: the one-page overview.
#pragma once

#include "gui/setup/frame/layout_node.h"

// Null until it has been entered.
extern Weak<LAYOUT_NODE> gQkModePageTree;

// Applies the order that the user has dragged together to the cached BootOrder, once.
void SaveQkBootOrder();

// Before a save, or its review, while this page is the current one: its tuning choice and its boot order go
// into the cache.
void StoreQkModeChoices();

// After a discard or a load of defaults: forgets the pending order and takes the choices from the cache.
void ResetQkModeChoices();

// The page is built when it is first entered.
void EnterQkMode();
// To the advanced frame; the page's choices go into the cache.
void LeaveQkMode();

// After the CPU fan's live profile has changed.
void RefreshQkFanPreview();
