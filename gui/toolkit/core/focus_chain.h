// The views that can take the keyboard focus, in the order in which they were added.
#pragma once

#include <span>

#include "gui/toolkit/core/view.h"

enum class FocusDirection { Previous, Next, First, Last, LastEnabled, FirstEnabled, Current };

class CFocusChain {
 public:
  CView* FindItem(FocusDirection direction) const;
  void ReorderItems(std::span<CView* const> views);
  void InsertItemsAfter(CView& view, std::span<CView* const> views);
  void RemoveItemsAfter(CView& view, std::span<CView* const> views);
};
