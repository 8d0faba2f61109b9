// Turns a formset into pages, controls and variables.
#pragma once

#include "engine/forms/formsets.h"

// A form that has had a page before gets that page again. EFI_ABORTED for a formset of a class that setup
// does not show, of which nothing is parsed, and for driver health, whose pages are added but not listed.
EFI_STATUS ParseFormset(FORMSET_INFO& formset);

// Makes sure that the root page has a tab for this page.
void AddRootTab(const PAGE_INFO& page);
