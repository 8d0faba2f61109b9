// A layout that places children in the order in which they were added, whichever of them lies in front.
#pragma once

#include <vector>

#include "gui/toolkit/core/view.h"

class COrderedLayout : public CLayout {
 public:
  const std::vector<CView*>& GetItems() const { return items_; }

  void AddAndLayout(CView& view, CView& child) override;
  void OnChildRemoved(CView& view, CView& child) override;
  void LinkFocusOrder(CView& view) override;
  // Puts an item in the place of another, which stays an item after it.
  void MoveItemBefore(CView& view, CView& item, const CView& before);

 protected:
  std::vector<CView*> items_;
};
