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
  // Puts the replacement in the place of the item, which is an item no longer.
  void ReplaceItem(CView& view, CView& item, CView& replacement);
  // The two items change places.
  void SwapItems(CView& view, CView& first, CView& second);

 protected:
  std::vector<CView*> items_;
};
