#include "gui/toolkit/containers/stack_layout.h"

#include <algorithm>

void CStackLayout::SetSpacing(int32_t start, int32_t gap) {
  start_ = start;
  gap_ = gap;
}

int32_t CStackLayout::FindGap(const CView& view, const std::vector<CView*>& placed) const {
  const CView* frame = view.GetParent();
  if (!least_gap_ || frame == nullptr || frame->GetWidth() <= 0 || placed.size() < 2) return gap_;
  int32_t length = start_ + gap_ * static_cast<int32_t>(placed.size() - 1);
  for (const CView* item : placed) length += axis_.Size(*item);
  const int32_t excess = length - axis_.Size(*frame);
  if (excess <= 0) return gap_;
  const auto gaps = static_cast<int32_t>(placed.size() - 1);
  return std::max(gap_ - (excess + gaps - 1) / gaps, std::min(*least_gap_, gap_));
}

void CStackLayout::Layout(CView& view) {
  std::vector<CView*> placed;
  for (CView* item : items_) {
    if (item->IsVisible() && !item->GetNoParentRelayout()) placed.push_back(item);
  }
  const int32_t gap = FindGap(view, placed);
  int32_t position = start_;
  for (CView* item : placed) {
    axis_.SetPosition(*item, position);
    position += axis_.Size(*item) + gap;
  }
}
