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

void COrderedLayout::ReplaceItem(CView& view, CView& item, CView& replacement) {
  // The replacement has usually just been added, and is last.
  if (!items_.empty() && items_.back() == &replacement) {
    items_.pop_back();
  } else {
    std::erase(items_, &replacement);
  }
  const auto found = std::ranges::find(items_, &item);
  if (found == items_.end()) return items_.push_back(&replacement);
  *found = &replacement;
  view.Relayout();
}

void COrderedLayout::SwapItems(CView& view, CView& first, CView& second) {
  const auto one = std::ranges::find(items_, &first);
  const auto other = std::ranges::find(items_, &second);
  if (one == items_.end() || other == items_.end()) return;
  std::iter_swap(one, other);
  view.Relayout();
}
