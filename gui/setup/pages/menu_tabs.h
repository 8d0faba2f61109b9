// The advanced frame's tabs, one for each top-level page.
#pragma once

#include "engine/data/setup_tables.h"
#include "gui/setup/frame/layout_node.h"

void AttachMenuTabs(LAYOUT_NODE& strip);
// Lets go of the strip of a frame that is no longer used.
void DetachMenuTabs();
// Changes nothing while the top-level pages are the same.
void BuildMenuTabs();

// Marks the page's tab, which from now on reopens `open_page_id`.
void SelectMenuTab(const PAGE_INFO& tab_page, size_t open_page_id);
