// Where views lie: position, size, alignment, fitting and layout.
#include "gui/toolkit/core/compositor.h"
#include "gui/toolkit/core/view.h"
#include "platform/support/scope.h"

namespace {

// A batch leaves views with fewer children alone, so that a widget's own parts settle at once.
constexpr size_t kManyChildren = 16;

// A layout that resizes its children may need another round; one that never settles must still end.
constexpr int kMostLayoutRounds = 4;

// Batches may be nested; the held views are served when the count returns to 0.
int gOpenBatches;
// Weak, because a view may die before the batch ends.
std::vector<Weak<CView>> gHeldViews;

// With a size of 30 in a room of 100 and a margin of 10, Start gives 10, Center 35 and End 60.
// Center ignores the margin, and None keeps the given position.
int32_t AlignedPosition(Alignment alignment, int32_t position, int32_t size, int32_t room, int32_t margin) {
  switch (alignment) {
    case Alignment::Start:
      return margin;
    case Alignment::Center:
      return (room - size) / 2;
    case Alignment::End:
      return room - margin - size;
    case Alignment::None:
      break;
  }
  return position;
}

// Gives the move that brings a range into the room. For a room from 0 to 100, the range -5 to 25
// gives 5, 90 to 120 gives -20, and one already inside gives 0.
int32_t DistanceToInside(int32_t start, int32_t end, int32_t room_start, int32_t room_end) {
  return start < room_start ? room_start - start : std::min(room_end - end, 0);
}

}  // namespace

void CView::SetX(int32_t x) {
  SetPosition(x, y_);
}

void CView::SetY(int32_t y) {
  SetPosition(x_, y);
}

void CView::SetWidth(int32_t width) {
  SetSize(width, height_);
}

void CView::SetHeight(int32_t height) {
  SetSize(width_, height);
}

void CView::SetPosition(int32_t x, int32_t y) {
  const bool x_changes = x != x_;
  const bool y_changes = y != y_;
  if (!x_changes && !y_changes) return;
  // Both the old and the new place need presenting. They are worked out before the position
  // changes, while Extent still describes the old one.
  if (painted_) {
    const gfx::Rect extent = Extent();
    InvalidateArea(extent);
    InvalidateArea(extent.Moved(x - x_, y - y_));
  } else {
    InvalidateRect();
  }
  x_ = x;
  y_ = y;
  UpdateAbsolutePosition();

  if (x_changes) NotifyListeners(kXChanged);
  if (y_changes) NotifyListeners(kYChanged);
  if (controller_ && x_changes) controller_->OnXChanged();
  if (controller_ && y_changes) controller_->OnYChanged();
  // A move that the parent's own layout makes is no reason to run it again.
  if (parent_ != nullptr && !parent_->laying_out_) parent_->OnChildGeometryChanged(!no_parent_relayout_);
}

void CView::SetSize(int32_t width, int32_t height) {
  const bool width_changes = width != width_;
  const bool height_changes = height != height_;
  // This also ends the recursion through layouts and fitting parents once the sizes have settled.
  if (!width_changes && !height_changes) return;
  // Called before the change for the old area, and again below for the new one.
  InvalidateRect();
  width_ = width;
  height_ = height;
  ForgetReach();
  // Both images were made for the old size.
  surface_.reset();
  group_image_.reset();
  InvalidateRect();
  Invalidate();
  NeedPaint(true);

  if (layout_) Relayout();
  // Centre and end alignment depend on the view's own size, and those of its children on the size
  // of this view, so both are worked out again.
  Align();
  for (CView* child = first_child_; child != nullptr; child = child->next_sibling_) child->Align();
  if (width_changes) NotifyListeners(kWidthChanged);
  if (height_changes) NotifyListeners(kHeightChanged);
  if (controller_ && width_changes) controller_->OnWidthChanged();
  if (controller_ && height_changes) controller_->OnHeightChanged();
  // Unlike a move, a new size is reported even while the parent lays out its children. Relayout
  // then just notes the wish, and RunLayout makes another round.
  if (parent_ != nullptr) parent_->OnChildGeometryChanged(true);
  if (keep_inside_) KeepInsideClipAncestor();
}

void CView::SetVisible(bool visible) {
  if (visible == visible_) return;
  InvalidateRect();
  visible_ = visible;
  ForgetReach();
  NeedPaint(true);
  InvalidateRect();
  NotifyListeners(kContentChanged);
  CCompositor::GetInstance().RequestRedraw();
  if (layout_) Relayout();
  if (parent_ != nullptr) parent_->OnChildGeometryChanged(true);
}

void CView::UpdateAbsolutePosition() {
  // Coordinates add up from the reference, or from the parent without one: an X of 10 under an
  // origin at 100 gives 110. The origin must be up to date first, which is why the walk goes from
  // the top down.
  const CView* origin = position_reference_ ? position_reference_.Get() : parent_;
  absolute_x_ = x_ + (origin != nullptr ? origin->absolute_x_ : 0);
  absolute_y_ = y_ + (origin != nullptr ? origin->absolute_y_ : 0);
  ForgetReach();
  NeedPaint();
  // It may have come into sight.
  if (changed_ && needs_surface_) CCompositor::GetInstance().RequestRedraw();
  for (CView* child = first_child_; child != nullptr; child = child->next_sibling_)
    child->UpdateAbsolutePosition();
}

void CView::SetPositionReference(CView* reference) {
  InvalidateRect();
  position_reference_ = reference;
  UpdateAbsolutePosition();
  InvalidateRect();
}

void CView::SetHorizontalAlignment(Alignment alignment) {
  horizontal_alignment_ = alignment;
  Align();
}

void CView::SetVerticalAlignment(Alignment alignment) {
  vertical_alignment_ = alignment;
  Align();
}

void CView::Align() {
  if (parent_ == nullptr) return;
  SetPosition(AlignedPosition(horizontal_alignment_, x_, width_, parent_->width_, horizontal_margin_),
              AlignedPosition(vertical_alignment_, y_, height_, parent_->height_, vertical_margin_));
}

CView& CView::GetClipAncestor() {
  // A view without a parent is its own clip ancestor.
  CView* ancestor = parent_ != nullptr ? parent_ : this;
  while (!ancestor->clip_children_ && ancestor->parent_ != nullptr) ancestor = ancestor->parent_;
  return *ancestor;
}

void CView::KeepInsideClipAncestor() {
  const gfx::Rect room = GetClipAncestor().GetBounds();
  const gfx::Rect own = GetBounds();
  SetPosition(x_ + DistanceToInside(own.X, own.Right(), room.X, room.Right()),
              y_ + DistanceToInside(own.Y, own.Bottom(), room.Y, room.Bottom()));
}

void CView::AutoSize() {
  // Nothing is lost by leaving here: Relayout fits the view after its layout has run, and the end
  // of the batch comes back to a held one.
  if ((!FitsWidth() && !FitsHeight()) || laying_out_ || IsLayoutHeld()) return;
  int32_t width = 0;
  int32_t height = 0;
  for (const CView* child = first_child_; child != nullptr; child = child->next_sibling_) {
    if (!child->visible_) continue;
    // Measured from the view's own origin to the furthest edge: a child at 20 that is 50 wide
    // needs 70. Hidden children take no room.
    width = std::max(width, child->x_ + child->width_);
    height = std::max(height, child->y_ + child->height_);
  }
  SetSize(FitsWidth() && width != width_ ? width + padding_ : width_, FitsHeight() ? height : height_);
}

void CView::SetLayout(std::unique_ptr<CLayout> layout) {
  // A null layout leaves the present one in place.
  if (!layout) return;
  layout_ = std::move(layout);
  Relayout();
}

void CView::OnChildAdded(CView& child) {
  if (layout_) layout_->AddAndLayout(*this, child);
}

void CView::OnChildGeometryChanged(bool relayout) {
  if (relayout) Relayout();
  // With a layout, Relayout has already seen to the fitting.
  if (!relayout || !layout_) AutoSize();
}

void CView::Relayout() {
  // Listeners are told even if there is no layout, or if it is put off.
  NotifyListeners(kLaidOut);
  if (!layout_) return;
  // Noted before the check, so that a layout under way sees the request and goes round again.
  layout_wanted_ = true;
  if (laying_out_ || IsLayoutHeld()) return;
  RunLayout();
  AutoSize();
}

void CView::RunLayout() {
  const ScopedValue guard(laying_out_, true);
  // The wish is cleared before each round, so one that is set afterwards was made during that
  // round. Without a new one the loop ends early, and after 4 rounds it ends in any case.
  for (int round = 0; round < kMostLayoutRounds && std::exchange(layout_wanted_, false); ++round)
    layout_->Layout(*this);
}

// Asking has an effect: while a batch is open, a view with 16 or more children is also put on the
// list, once, to be served later. With 15 it carries on as usual.
bool CView::IsLayoutHeld() {
  if (gOpenBatches == 0 || child_count_ < kManyChildren) return false;
  if (!std::exchange(held_by_batch_, true)) gHeldViews.emplace_back(this);
  return true;
}

LayoutBatch::LayoutBatch() {
  ++gOpenBatches;
}

LayoutBatch::~LayoutBatch() {
  if (--gOpenBatches != 0) return;
  // The list is emptied first, so that a batch opened during these layouts collects its views in a
  // new one.
  for (const Weak<CView>& view : std::exchange(gHeldViews, {})) {
    if (!view) continue;
    // Cleared before the layout, so that a later batch can hold the view again.
    view->held_by_batch_ = false;
    view->OnChildGeometryChanged(true);
  }
}
