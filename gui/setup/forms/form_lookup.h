// Finding the board's own forms among the engine's pages, and the way up from a page.
#pragma once

#include "engine/data/setup_tables.h"

// Of the board's formset; null when it lacks the form.
PAGE_INFO* FindSetupPageByFormId(EFI_FORM_ID form_id);
bool IsSetupPage(const PAGE_INFO& page);
bool IsSetupForm(const PAGE_INFO& page, EFI_FORM_ID form_id);
bool IsOnSetupForm(const CONTROL_INFO& control, EFI_FORM_ID form_id);

// Null for a top-level page.
PAGE_INFO* FindParentPage(const PAGE_INFO& page);
// From the top-level page down to this one.
std::vector<const PAGE_INFO*> GetPagePath(const PAGE_INFO& page);
// Those that get a tab.
std::vector<PAGE_INFO*> FindTopLevelPages();
