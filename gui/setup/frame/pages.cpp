/*
 * Keeps the pages that are on the screen or held for later, and decides which one has the
 * keyboard. All opening goes through Show: the old page gives up focus and pointer, pages that
 * must go are hidden, and the new one moves to the end of gPages, is refreshed and fills the focus
 * chain. Closing a page means showing the one beneath it, or else the current page. A modal loop
 * is told to quit once its page is off the screen.
 */
#include "gui/setup/frame/pages.h"

#include <algorithm>

#include "engine/library/hii_strings.h"
#include "gui/setup/dialogs/on_screen_keyboard.h"
#include "gui/setup/frame/node_binding.h"
#include "gui/toolkit/core/compositor.h"
#include "gui/toolkit/core/desktop.h"
#include "gui/toolkit/core/overlays.h"
#include "gui/toolkit/core/root_controller.h"
#include "gui/toolkit/core/update_list.h"
#include "gui/toolkit/widgets/front_end.h"
#include "platform/support/scope.h"

Weak<LAYOUT_NODE> gCurrentPageNode;
Weak<LAYOUT_NODE> gShownPageNode;

namespace {

struct PageRecord {
  Ref<LAYOUT_NODE> Page;
  bool Kept = false;
  bool OnScreen = false;
  // While another page has the keyboard.
  Weak<CView> Focus = {};
};

// Those on the screen stand in the order in which they lie, the shown page last.
std::vector<PageRecord> gPages;

// The page for which the innermost modal loop waits.
const LAYOUT_NODE* gModalPage = nullptr;

auto FindRecord(const LAYOUT_NODE* page) {
  return std::ranges::find(gPages, page, [](const PageRecord& record) { return record.Page.Get(); });
}

// May add a record and so move the others: no reference or iterator from before the call may be
// used after it.
PageRecord& RecordOf(LAYOUT_NODE& page) {
  const auto record = FindRecord(&page);
  return record != gPages.end() ? *record : gPages.emplace_back(PageRecord{&page});
}

CView* GetFocus() {
  return CDesktop::GetInstance().GetFocusChain().FindItem(FocusDirection::Current);
}

void FillFocusChain(LAYOUT_NODE& page, const Weak<CView>& focus) {
  CDesktop& desktop = CDesktop::GetInstance();
  AddNodesToFocusChain(page);
  desktop.SetFocus(focus.Get());
  if (GetFocus() == nullptr) desktop.FocusFirstItem();
}

// Takes the keyboard and the pointer from the shown page.
void LeaveShownPage() {
  CDesktop& desktop = CDesktop::GetInstance();
  // Saved before the chain is cleared, so that Show can give the focus back when the page returns.
  if (gShownPageNode) RecordOf(*gShownPageNode.Get()).Focus = GetFocus();
  gShownPageNode = nullptr;
  HideToolTip();
  desktop.CancelPointerCapture();
  desktop.ResetPointerHover();
  SetCursorShape(CursorShape::Arrow);
  desktop.ClearFocusChain();
}

void TakeOffScreen(std::vector<PageRecord>::iterator first) {
  for (PageRecord& record : std::span(first, gPages.end())) {
    if (!std::exchange(record.OnScreen, false)) continue;
    if (record.Page->View) record.Page->View->SetVisible(false);
  }
  // Looks at the whole list, not just from `first` on. A page dropped here is destroyed unless
  // someone else holds a reference.
  std::erase_if(gPages, [](const PageRecord& record) { return !record.OnScreen && !record.Kept; });
}

// As opposed to a page or a pop-up on which the user goes on working.
bool IsDialog(const LAYOUT_NODE& page) {
  return page.WidgetType == WIDGET_SLIDING_PAGE;
}

void EndLoopOfClosedPage() {
  if (gModalPage == nullptr) return;
  const auto record = FindRecord(gModalPage);
  if (record == gPages.end() || !record->OnScreen) CDesktop::GetInstance().QuitModalLoop();
}

void Show(LAYOUT_NODE& page, LAYOUT_NODE* focus, bool overlay) {
  const Ref alive(&page);
  if (IsPageShown(page)) {
    UpdateAndRefresh(page);
    if (focus != nullptr) FocusNode(*focus);
    return;
  }
  LeaveShownPage();
  if (RecordOf(page).OnScreen) {
    // Only the pages above go, overlay or not: with A, B and C on the screen, showing A hides B
    // and C.
    TakeOffScreen(FindRecord(&page) + 1);
  } else if (!overlay) {
    TakeOffScreen(gPages.begin());
  }
  // Looked up again, because TakeOffScreen may just have dropped the new record of a page that is
  // not kept; `alive` holds the page meanwhile.
  RecordOf(page).OnScreen = true;
  std::rotate(FindRecord(&page), FindRecord(&page) + 1, gPages.end());
  EndLoopOfClosedPage();

  // On the first showing this makes page.View, which the next lines use without a check.
  UpdateAndRefresh(page);
  page.View->SetVisible(true);
  page.View->BringToFront();
  AdaptKeyboardToPage(IsDialog(page));
  gShownPageNode = &page;
  CCompositor::GetInstance().SetPageView(page.View.Get());
  FillFocusChain(page, focus != nullptr ? focus->View : Weak(RecordOf(page).Focus));
}

}  // namespace

LAYOUT_NODE& KeepPage(Ref<LAYOUT_NODE> page) {
  RecordOf(*page).Kept = true;
  return *page;
}

void ShowPage(LAYOUT_NODE& page, LAYOUT_NODE* focus) {
  Show(page, focus, false);
}

void ShowOverlay(LAYOUT_NODE& page, LAYOUT_NODE* focus) {
  Show(page, focus, true);
}

void ShowAsCurrentPage(LAYOUT_NODE& page, LAYOUT_NODE* focus) {
  gCurrentPageNode = &page;
  ShowPage(page, focus);
}

void ShowCurrentPage() {
  if (gCurrentPageNode) ShowPage(*gCurrentPageNode.Get());
}

void ClosePage(LAYOUT_NODE& page) {
  auto record = FindRecord(&page);
  if (record == gPages.end() || !record->OnScreen) return;
  while (record != gPages.begin()) {
    // Showing the page beneath takes off everything above it: with A, B and C on the screen,
    // closing B leaves A alone.
    if ((--record)->OnScreen) return ShowOverlay(*record->Page);
  }
  // Reached for the lowest page. If that is the current page it stays on the screen, and with no
  // current page nothing changes.
  ShowCurrentPage();
}

void CloseShownPage() {
  if (gShownPageNode) ClosePage(*gShownPageNode.Get());
}

void RunModalPage(LAYOUT_NODE& page, LAYOUT_NODE* focus) {
  const Ref alive(&page);
  {
    // Both scoped values are put back before ClosePage, so that the checks after the loop ask
    // about the outer modal page, not this one.
    const ScopedValue modal(gModalDialogOpen, true);
    ShowOverlay(page, focus);
    const ScopedValue waiting(gModalPage, &page);
    CDesktop::GetInstance().RunModalLoop();
  }
  ClosePage(page);
  // The dialog beneath may have been closed along with this one.
  EndLoopOfClosedPage();
}

void RunOnePass() {
  const ScopedValue modal(gModalDialogOpen, true);
  CDesktop::GetInstance().RunModalPass();
}

void UpdateAllPageValues() {
  const LanguageListsKept languages;
  // Goes through a copy, whose references keep the pages alive, since the items' functions may
  // open or close pages and so change gPages.
  for (const PageRecord& record : std::vector(gPages)) {
    if (record.OnScreen) UpdateAndRefresh(*record.Page);
  }
}

void FocusNode(LAYOUT_NODE& node) {
  if (!IsPageShown(node.Root())) {
    if (const auto record = FindRecord(&node.Root()); record != gPages.end()) record->Focus = node.View;
    return;
  }
  const Ref view(node.View.Get());
  if (!view) return;
  CDesktop::GetInstance().SetFocus(view.Get());
  // Lets the lists around it scroll it into sight.
  CUpdateList::Flush();
  gFocusedView = view.Get();
  view->PostEvent(GUI_EVENT_FOCUS_MOVED);
}

LAYOUT_NODE* FindFocusableNode(LAYOUT_NODE& node) {
  // Any state but Normal rules out the whole subtree, not just this node.
  if (node.Dormant || !node.View || node.Item.ShownState != ControlState::Normal) return nullptr;
  if (node.View->IsFocusable()) return &node;
  for (const auto& child : node.Children) {
    if (LAYOUT_NODE* found = FindFocusableNode(*child)) return found;
  }
  return nullptr;
}

void RebuildFocusChain() {
  const Ref page(gShownPageNode.Get());
  if (!page) return;
  const Weak focus(GetFocus());
  CDesktop::GetInstance().ClearFocusChain();
  FillFocusChain(*page, focus);
}

CView& GetPageLayer() {
  return CRootController::GetInstance().GetPageLayer();
}

void FreeAllPages() {
  // Comes while the records still exist: it saves the focus in one, and would otherwise add a new
  // record that holds the page.
  LeaveShownPage();
  gPages = std::vector<PageRecord>();
  // With no page left there is none to return to, and no dialog open.
  gCurrentPageNode = nullptr;
  gModalPage = nullptr;
  gModalDialogOpen = gListPopupChosen = false;
}
