#include "gui/toolkit/containers/stack_layout.h"

void CStackLayout::SetSpacing(int32_t start, int32_t gap) {
  start_ = start;
  gap_ = gap;
}

void CStackLayout::Layout(CView&) {
  int32_t position = start_;
  for (CView* item : items_) {
    if (!item->IsVisible() || item->GetNoParentRelayout()) continue;
    axis_.SetPosition(*item, position);
    position += axis_.Size(*item) + gap_;
  }
}
