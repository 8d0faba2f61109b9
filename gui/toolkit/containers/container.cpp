#include "gui/toolkit/containers/container.h"

#include "gui/toolkit/core/desktop.h"

std::optional<Direction> DirectionOf(ENGINE_ACTION action) {
  if (action == ACTION_LEFT || action == ACTION_UP) return Direction::Previous;
  if (action == ACTION_RIGHT || action == ACTION_DOWN) return Direction::Next;
  return std::nullopt;
}

std::optional<Direction> TabDirectionOf(ENGINE_ACTION action) {
  if (action == ACTION_PREVIOUS_ITEM) return Direction::Previous;
  if (action == ACTION_NEXT_ITEM) return Direction::Next;
  return std::nullopt;
}

bool IsKind(const CView* view, const CLASS_DESCRIPTOR& kind) {
  return ControlOf(view) != nullptr && view->GetController()->IsKindOf(kind);
}

void CContainer::RememberFocusedChild() {
  const auto alive = KeepAlive();
  GetView().SetFocusEntry(gFocusedView.Get());
  gFocusedView = &GetView();
  GetView().PostEvent(GUI_EVENT_FOCUS_GAINED);
  GetView().UpdateSelection();
}

CView* CContainer::FindNeighbor(Direction direction) const {
  const CView* current = GetView().GetFocusEntry();
  if (current == nullptr) return nullptr;
  return direction == Direction::Next ? CView::FindNextFocusable(current->GetNextSibling())
                                      : CView::FindPreviousFocusable(current->GetPreviousSibling());
}

CView* CContainer::FindFromEnd(Direction direction) {
  const CView& children = GetContentView();
  return direction == Direction::Next ? CView::FindNextFocusable(children.GetFirstChild())
                                      : CView::FindPreviousFocusable(children.GetLastChild());
}

bool CContainer::GiveFocus(CView* view) {
  CDesktop::GetInstance().SetFocus(view);
  return view != nullptr;
}

CView* CContainer::FindFocusItem(FocusDirection direction) {
  return CDesktop::GetInstance().GetFocusChain().FindItem(direction);
}

CScrollingContainer::CScrollingContainer(CView& parent, DragAxes axes)
    : CContainer(parent),
      scroll_bar_(Create<CScrollBar>(Content(), axes)),
      panel_(scroll_bar_.GetView().CreateChild()) {
  scroll_bar_.SetTarget(panel_);
}

void CScrollingContainer::Reveal(const CView& child, Orientation orientation, Edge edge) {
  const Axis axis = orientation;
  // Keys come faster than a scroll ends: judge by where the panel is going, not by where it is.
  const gfx::Point destination = GetScrollDestination(panel_);
  const int32_t shift =
      orientation == Orientation::Vertical ? destination.Y - panel_.GetY() : destination.X - panel_.GetX();
  const bool beyond = edge == Edge::Leading ? axis.ScreenStart(child) + shift < axis.ScreenStart(Content())
                                            : axis.ScreenEnd(child) + shift > axis.ScreenEnd(Content());
  if (beyond && Contains(&child)) ScrollTo(child, orientation, edge);
}

void CScrollingContainer::ScrollTo(const CView& child, Orientation axis, Edge edge) {
  scroll_bar_.StopFling();
  ScrollIntoViewAnimated(panel_, child, Content(), Axis(axis).Scale(GetLayoutValues().ListGap), axis, edge);
}

bool CScrollingContainer::FocusEndOfChain(Orientation axis, Edge edge) {
  const bool home = edge == Edge::Leading;
  CView* item = FindFocusItem(home ? FocusDirection::FirstEnabled : FocusDirection::LastEnabled);
  const CView* to_show = home ? panel_.GetFirstChild() : item;
  if (item != nullptr && to_show != nullptr) Reveal(*to_show, axis, edge);
  return GiveFocus(item);
}

void CScrollingContainer::StopMoving() {
  StopScrolling();
  scroll_bar_.StopFling();
}

void CScrollingContainer::OnWidthChanged() {
  CControl::OnWidthChanged();
  FollowContentWidth(scroll_bar_.GetView());
  FollowContentWidth(panel_);
}

void CScrollingContainer::OnHeightChanged() {
  CControl::OnHeightChanged();
  FollowContentHeight(scroll_bar_.GetView());
  FollowContentHeight(panel_);
}
