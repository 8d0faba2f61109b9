// The page area of the advanced frame, which shows one of the engine's pages at a time, and the ways from one
// page to another. A page is built when it is first opened.
#pragma once

#include "engine/data/setup_tables.h"
#include "gui/setup/frame/layout_node.h"

// The nodes of the frame in which the pages and the focused row's help go.
void AttachFormPages(LAYOUT_NODE& area, LAYOUT_NODE& help_line);
// Lets go of the frame's nodes and forgets the pages opened in it.
void DetachFormPages();

// Focuses the page's first item, unless the user is coming back to it.
void OpenFormPage(size_t page_id);
// The same, on behalf of a tab: `page_id` is the tab's own page or one below it.
void OpenFormPageFromTab(const PAGE_INFO& tab, size_t page_id, bool slide);
// Makes the page that the tab would open the engine's current page, without building or showing it: for while
// the advanced frame is not yet built. Opening it later from the same tab keeps the page as if it had been
// open all along.
void ChooseFormPageFromTab(const PAGE_INFO& tab, size_t page_id);
// Opens the control's page under its own tab, with the control focused.
void OpenFormPageAt(const CONTROL_INFO& control);

// Goes up one page; false on a top-level page.
bool OpenParentFormPage();

// The page's controls have changed. It is built anew when it is next opened or, if it is open, in the event
// loop's next pass.
void OutdateFormPage(size_t page_id);
// The same for the tabs and for every page with repeated rows, after a list has changed.
void RebindFormPageNodes();

// Once a second.
void OnFormPageTick();

// The titles from the tab's page down to this one, joined by backslashes.
std::u16string GetPageTitlePath(const PAGE_INFO& page);
