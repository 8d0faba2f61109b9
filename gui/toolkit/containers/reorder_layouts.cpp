#include "gui/toolkit/containers/reorder_layouts.h"

#include <algorithm>

#include "gui/toolkit/widgets/control.h"

namespace {

bool IsDragged(const CView& child) {
  const CControl* control = ControlOf(&child);
  return control != nullptr && control->IsDragging();
}

gfx::Point PositionOf(const CView& view) {
  return {view.GetX(), view.GetY()};
}

int32_t& Along(Axis axis, gfx::Point& point) {
  return axis.IsVertical() ? point.Y : point.X;
}

int32_t KeepWithin(int32_t position, int32_t size, int32_t room, int32_t margin) {
  return std::max(std::min(position, room - margin - size), margin);
}

}  // namespace

void CReorderLayout::AddAndLayout(CView& view, CView& child) {
  if (CControl* control = ControlOf(&child)) control->SetDragMode(DragMode::Move);
  child.SetNoParentRelayout(true);
  const CUpdateListener& listener =
      child.AddListener(kXChanged | kYChanged, [this, owner = Weak<CView>(&view), &child] {
        if (owner) OnChildMoved(*owner.Get(), child);
      });
  slots_[&child] = {PositionOf(child), &listener};
  COrderedLayout::AddAndLayout(view, child);
}

void CReorderLayout::OnChildRemoved(CView& view, CView& child) {
  const auto slot = slots_.find(&child);
  if (slot == slots_.end()) return;
  child.RemoveListener(*slot->second.Listener);
  slots_.erase(slot);
  if (CControl* control = ControlOf(&child)) control->SetDragMode(DragMode::None);
  child.SetNoParentRelayout(false);
  COrderedLayout::OnChildRemoved(view, child);
}

void CReorderLayout::Place(CView& child, gfx::Point slot) {
  slots_[&child].Position = slot;
  if (!IsDragged(child)) child.SetPosition(slot.X, slot.Y);
}

void CReorderLayout::OnChildMoved(CView& view, CView& child) {
  if (!slots_.contains(&child)) return;
  if (!IsDragged(child)) {
    // Its page has moved it, so its slot is worked out again.
    if (PositionOf(child) != SlotOf(child)) view.Relayout();
    return;
  }
  const gfx::Point position = Confine(view, child);
  child.SetPosition(position.X, position.Y);
  // One report of the pointer may have taken the child past several others.
  for (const ptrdiff_t step : {1, -1}) {
    bool swapped = false;
    for (; HasPassedNeighbor(child, step) && MoveChild(child, step); swapped = true) view.Relayout();
    if (swapped) return;
  }
}

CView* CReorderLayout::FindNeighbor(const CView& child, ptrdiff_t step) const {
  const ptrdiff_t own = std::ranges::find(items_, &child) - items_.begin();
  if (own == std::ssize(items_)) return nullptr;
  for (ptrdiff_t other = own + step; other >= 0 && other < std::ssize(items_); other += step) {
    if (items_[other]->IsVisible()) return items_[other];
  }
  return nullptr;
}

bool CReorderLayout::HasPassedNeighbor(const CView& child, ptrdiff_t step) const {
  const CView* neighbor = FindNeighbor(child, step);
  if (neighbor == nullptr || !MaySwap(child, *neighbor)) return false;
  gfx::Point home = SlotOf(child);
  const int32_t start = axis_.Position(child);
  const int32_t size = axis_.Size(child);
  const int32_t middle = axis_.Position(*neighbor) + axis_.Size(*neighbor) / 2;
  const bool left_home = (start - Along(axis_, home)) * step > size / 2;
  return left_home && (step > 0 ? start + size >= middle : start <= middle);
}

bool CReorderLayout::MoveChild(const CView& child, ptrdiff_t step) {
  const CView* neighbor = FindNeighbor(child, step);
  if (neighbor == nullptr) return false;
  std::iter_swap(std::ranges::find(items_, &child), std::ranges::find(items_, neighbor));
  return true;
}

void CFlowLayout::Configure(gfx::Point margin, gfx::Point gap) {
  margin_ = margin;
  gap_ = gap;
}

void CFlowLayout::Layout(CView& view) {
  gfx::Point slot = margin_;
  int32_t row_height = 0;
  for (CView* child : items_) {
    if (!child->IsVisible()) continue;
    if (slot.X + child->GetWidth() + gap_.X > view.GetWidth()) {
      slot = {margin_.X, slot.Y + std::exchange(row_height, 0) + gap_.Y};
    }
    Place(*child, slot);
    row_height = std::max(row_height, child->GetHeight());
    slot.X += child->GetWidth() + gap_.X;
  }
}

gfx::Point CFlowLayout::Confine(const CView& view, const CView& child) const {
  return {KeepWithin(child.GetX(), child.GetWidth(), view.GetWidth(), margin_.X),
          KeepWithin(child.GetY(), child.GetHeight(), view.GetHeight(), margin_.Y)};
}

void CPositionLayout::Configure(Orientation orientation, int32_t margin, int32_t gap) {
  axis_ = orientation;
  margin_ = margin;
  gap_ = gap;
}

void CPositionLayout::Layout(CView& view) {
  int32_t position = margin_;
  int32_t end = margin_;
  for (CView* child : items_) {
    if (!child->IsVisible()) continue;
    // Across the axis each child keeps the position that its page gave it.
    gfx::Point slot = IsDragged(*child) ? SlotOf(*child) : PositionOf(*child);
    Along(axis_, slot) = position;
    Place(*child, slot);
    end = position + axis_.Size(*child);
    position = end + gap_;
  }
  axis_.SetSize(view, end == margin_ ? 0 : end + margin_);
}

gfx::Point CPositionLayout::Confine(const CView& view, const CView& child) const {
  gfx::Point position = SlotOf(child);
  Along(axis_, position) = KeepWithin(axis_.Position(child), axis_.Size(child), axis_.Size(view), margin_);
  return position;
}
