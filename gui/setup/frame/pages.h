// Which pages are on the screen. A full page replaces everything; dialogs and pop-ups pile up over it. The
// topmost is the shown page and alone has the keyboard. A page that is uncovered gets its focus back.
#pragma once

#include "gui/setup/frame/layout_node.h"

// The page on which the user works and to which dialogs return: the advanced frame, Quick mode, the Start
// page.
extern Weak<LAYOUT_NODE> gCurrentPageNode;
extern Weak<LAYOUT_NODE> gShownPageNode;

inline bool IsPageShown(const LAYOUT_NODE& page) {
  return gShownPageNode.Get() == &page;
}
inline bool IsPageShown(const Weak<LAYOUT_NODE>& page) {
  return page && IsPageShown(*page.Get());
}

// A page dies when it leaves the screen, unless it has been handed to this. Then it lives, with its widgets,
// until the graphical setup ends; so a Weak global is all that its owner needs.
LAYOUT_NODE& KeepPage(Ref<LAYOUT_NODE> page);

// These bring the page's values up to date and focus `focus`, else what had the focus there, else its first
// item. For a page that is on the screen already, they close what lies over it.
void ShowPage(LAYOUT_NODE& page, LAYOUT_NODE* focus = nullptr);
void ShowOverlay(LAYOUT_NODE& page, LAYOUT_NODE* focus = nullptr);
// Also makes it gCurrentPageNode.
void ShowAsCurrentPage(LAYOUT_NODE& page, LAYOUT_NODE* focus = nullptr);
void ShowCurrentPage();

// Closes an overlay, and whatever lies over it.
void ClosePage(LAYOUT_NODE& page);
void CloseShownPage();

// Shows an overlay and returns when it has been closed, or a row of one of its list boxes has been chosen.
void RunModalPage(LAYOUT_NODE& page, LAYOUT_NODE* focus = nullptr);
// Puts what has changed on the screen, for work that keeps the event loop waiting.
void RunOnePass();

// Every page on the screen, after a change of language or of many settings. Others catch up when shown.
void UpdateAllPageValues();

// At once on the shown page; on any other, when that is shown again.
void FocusNode(LAYOUT_NODE& node);
// The first node of the subtree that can take the focus now, or null.
LAYOUT_NODE* FindFocusableNode(LAYOUT_NODE& node);
// Of the shown page, after its nodes have changed. The focus stays where it can.
void RebuildFocusChain();

// The parent of all pages' views.
CView& GetPageLayer();
void FreeAllPages();
