#include "gui/toolkit/containers/vertical_list_container.h"

#include <algorithm>

#include "gui/toolkit/core/compositor.h"
#include "gui/toolkit/core/desktop.h"
#include "platform/support/scope.h"

namespace {

// Items further than this many heights of the list from what is shown may give their widgets back.
constexpr int32_t kNearHeights = 2;

}  // namespace

CVerticalListContainer::CVerticalListContainer(CView& parent)
    : CScrollingContainer(parent, DragAxes::Vertical),
      layout_(&InstallLayout<CStackLayout>(panel_, Orientation::Vertical)) {
  SetClassDescriptor(gVerticalListContainerClass);
  panel_.SetAutoHeight(true);
  panel_.AutoSize();
}

void CVerticalListContainer::SetRowSource(RowSource source) {
  // A scroll that flies past rows shows each only for a frame: it makes just what each frame shows.
  if (!row_source_) panel_.AddListener(kYChanged | kHeightChanged, [this] { AskForVisibleRows(0); });
  row_source_ = std::move(source);
  // What is shown comes with the first frame, and the rows a stretch away once it is on the screen: the keys
  // ask for those anyway before they move.
  AskForVisibleRows(0);
  tidy_timer_.Start(1, [this, frame = CCompositor::GetInstance().GetFramesPresented()] {
    if (CCompositor::GetInstance().GetFramesPresented() == frame) return;
    tidy_timer_.Stop();
    AskForVisibleRows();
  });
}

void CVerticalListContainer::ReplaceItem(CView& item, CView& replacement) {
  if (item.GetParent() != &panel_ || replacement.GetParent() != &panel_) return;
  replacement.MoveBefore(item);
  layout_->ReplaceItem(panel_, item, replacement);
  panel_.RemoveChild(item);
}

void CVerticalListContainer::SwapItems(CView& first, CView& second) {
  if (first.GetParent() != &panel_ || second.GetParent() != &panel_ || &first == &second) return;
  CView* after_first = first.GetNextSibling();
  if (after_first == &second) {
    second.MoveBefore(first);
  } else {
    first.MoveBefore(second);
    if (after_first != nullptr) {
      second.MoveBefore(*after_first);
    } else {
      second.BringToFront();
    }
  }
  layout_->SwapItems(panel_, first, second);
}

bool CVerticalListContainer::IsNearSight(const CView& item) const {
  const int32_t height = Content().GetHeight();
  // A jump to an end flies past all that is not shown now.
  const int32_t margin = jumping_ ? 0 : kNearHeights * height;
  const auto near = [&](int32_t panel_y) {
    return item.GetY() + item.GetHeight() >= -panel_y - margin && item.GetY() <= -panel_y + height + margin;
  };
  return near(panel_.GetY()) || near(GetScrollDestination(panel_).Y);
}

bool CVerticalListContainer::IsScrolling() const {
  return jumping_ || GetScrollDestination(panel_).Y != panel_.GetY();
}

// The rows around the end of a scroll, and those that it flew past, are seen to at the next tick: not in the
// frames that the user watches.
void CVerticalListContainer::OnScrollEnded() {
  if (!row_source_) return;
  tidy_timer_.Start(1, [this] {
    tidy_timer_.Stop();
    AskForVisibleRows();
  });
}

void CVerticalListContainer::AskForVisibleRows(int32_t margin) {
  if (!row_source_) return;
  const int32_t height = Content().GetHeight();
  const int32_t top = -panel_.GetY();
  // A copy: the source may replace itself.
  const RowSource source = row_source_;
  source(top - margin * height, top + (margin + 1) * height);
}

void CVerticalListContainer::AskForRowsAt(Edge edge) {
  if (!row_source_) return;
  // What the end shows; those around it come once the scroll has ended.
  const int32_t height = Content().GetHeight();
  const RowSource source = row_source_;
  const ScopedValue jump(jumping_, true);
  if (edge == Edge::Leading) return source(0, height);
  source(panel_.GetHeight() - height, panel_.GetHeight());
  // The rows that came may be of other heights than their placeholders.
  source(panel_.GetHeight() - height, panel_.GetHeight());
}

void CVerticalListContainer::ApplyAttributes(const AttributeList& attributes) {
  CControl::ApplyAttributes(attributes);
  layout_->SetSpacing(ScaleX(GetLayoutValues().ListStart), ScaleX(GetLayoutValues().ListGap));
  panel_.Relayout();
}

bool CVerticalListContainer::OnKey(ENGINE_ACTION action) {
  switch (action) {
    case ACTION_UP:
    case ACTION_DOWN:
      Step(*DirectionOf(action));
      return true;
    case ACTION_PAGE_UP:
    case ACTION_PAGE_DOWN:
      ScrollPage(action == ACTION_PAGE_UP ? Direction::Previous : Direction::Next);
      return true;
    case ACTION_HOME:
    case ACTION_END:
      GiveFocus(ScrollToEdge(action == ACTION_HOME ? Edge::Leading : Edge::Trailing));
      return true;
    default:
      return false;
  }
}

void CVerticalListContainer::Step(Direction direction) {
  if (GetView().GetFocusEntry() == nullptr) return;
  AskForVisibleRows();
  const Edge edge = direction == Direction::Next ? Edge::Trailing : Edge::Leading;
  CView* target = FindNeighbor(direction);
  if (target != nullptr) {
    // After a drag the neighbour may be out of sight on either side.
    Reveal(*target, Orientation::Vertical, edge == Edge::Leading ? Edge::Trailing : Edge::Leading);
    Reveal(*target, Orientation::Vertical, edge);
  } else {
    target = ScrollToEdge(edge);
  }
  GiveFocus(target);
}

CView* CVerticalListContainer::ScrollToEdge(Edge edge) {
  AskForRowsAt(edge);
  const bool top = edge == Edge::Leading;
  const CView* child = top ? panel_.GetFirstChild() : panel_.GetLastChild();
  while (child != nullptr && !child->IsVisible())
    child = top ? child->GetNextSibling() : child->GetPreviousSibling();
  if (child != nullptr && panel_.GetHeight() > Content().GetHeight())
    ScrollTo(*child, Orientation::Vertical, edge);
  return FindFromEnd(top ? Direction::Next : Direction::Previous);
}

void CVerticalListContainer::ScrollToEnd() {
  const Ref<CView> last = ScrollToEdge(Edge::Trailing);
  if (GiveFocus(last.Get())) last->Blur();
}

const CView* CVerticalListContainer::FindChildAcross(int32_t screen_y) const {
  for (const CView* child : layout_->GetItems()) {
    const gfx::Rect bounds = child->GetBounds();
    if (child->IsVisible() && bounds.Y < screen_y && bounds.Bottom() > screen_y) return child;
  }
  return nullptr;
}

// A row that is cut by the edge is shown whole on the next page, unless it is taller than a page.
void CVerticalListContainer::ScrollPage(Direction direction) {
  const gfx::Rect area = GetView().GetBounds();
  if (panel_.GetHeight() < area.Height) return;
  const bool down = direction == Direction::Next;
  int32_t page = area.Height;
  if (const CView* cut = FindChildAcross(down ? area.Bottom() : area.Y)) {
    page = down ? cut->GetAbsoluteY() - area.Y : area.Bottom() - cut->GetBounds().Bottom();
    if (page <= 0) page = area.Height;
  }
  const int32_t room = down ? panel_.GetY() + panel_.GetHeight() - area.Height : -panel_.GetY();
  if (room <= 0) return;
  StopMoving();
  panel_.SetY(panel_.GetY() + (down ? -1 : 1) * std::min(page, room));
  AskForVisibleRows();

  for (CView* child : layout_->GetItems()) {
    if (!child->IsVisible() || child->GetBounds().Bottom() <= area.Y) continue;
    CView* item = CView::FindNextFocusable(child);
    if (item == nullptr || item->GetAbsoluteY() >= area.Bottom()) return;
    if (item->GetAbsoluteY() < area.Y) continue;
    GiveFocus(item);
    return;
  }
}

void CVerticalListContainer::ShowTopOf(const CView& view, int32_t height) {
  const gfx::Rect area = Content().GetBounds();
  const int32_t below = view.GetAbsoluteY() + height - area.Bottom();
  const int32_t above = area.Y - view.GetAbsoluteY();
  if (below <= 0 && above <= 0) return;
  StopMoving();
  panel_.SetY(panel_.GetY() + (below > 0 ? -below : above));
}

// gFocusedView ends up at the outermost container, so the row is asked for instead.
void CVerticalListContainer::ShowFocusedView() {
  const CView* focused = FindFocusItem(FocusDirection::Current);
  if (!Contains(focused)) return;
  const gfx::Rect area = Content().GetBounds();
  const bool below = focused->GetBounds().Bottom() > area.Bottom();
  if (!below && focused->GetAbsoluteY() >= area.Y) return;
  ScrollIntoViewNow(panel_, *focused, Content(), ScaleY(GetLayoutValues().ListGap),
                    below ? Edge::Trailing : Edge::Leading);
}

void CVerticalListContainer::OnEvent(GUI_EVENT_CODE code) {
  if (code == GUI_EVENT_FOCUS_GAINED) return RememberFocusedChild();
  if (code == GUI_EVENT_FOCUS_MOVED) return ShowFocusedView();
  if (code != GUI_EVENT_FOCUS_LOST && !OnKey(ActionOfEvent(code))) GetView().PostEvent(code);
}
