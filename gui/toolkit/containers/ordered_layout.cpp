#include "gui/toolkit/containers/ordered_layout.h"

#include <algorithm>

void COrderedLayout::AddAndLayout(CView& view, CView& child) {
  items_.push_back(&child);
  view.Relayout();
}

void COrderedLayout::OnChildRemoved(CView& view, CView& child) {
  std::erase(items_, &child);
  view.Relayout();
}

void COrderedLayout::LinkFocusOrder(CView& view) {
  for (CView* item : items_) item->BringToFront();
  view.Relayout();
}

void COrderedLayout::MoveItemBefore(CView& view, CView& item, const CView& before) {
  const auto found = std::ranges::find(items_, &before);
  if (found == items_.end() || std::erase(items_, &item) == 0) return;
  items_.insert(std::ranges::find(items_, &before), &item);
  view.Relayout();
}
