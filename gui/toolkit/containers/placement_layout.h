// Puts each child of a view at the first place, row by row, where it overlaps none placed before it.
#pragma once

#include "gui/toolkit/core/view.h"

class CPlacementLayout : public CLayout {
 public:
  void SetMargins(int32_t left, int32_t top);
  void SetGaps(int32_t horizontal, int32_t vertical);
  // As of the last layout; 0 before the first.
  int32_t GetContentHeight() const;

  void Layout(CView& view) override;
  void AddAndLayout(CView& view, CView& child) override;
  void OnChildRemoved(CView& view, CView& child) override;
  void LinkFocusOrder(CView& view) override;
};
