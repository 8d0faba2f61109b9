#include "gui/toolkit/containers/ordered_layout.h"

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
