// Places the visible children of a view one after the other.
#pragma once

#include "gui/toolkit/core/view.h"

class CStackLayout : public CLayout {
 public:
  explicit CStackLayout(bool vertical);

  void Layout(CView& view) override;
  void AddAndLayout(CView& view, CView& child) override;
  void OnChildRemoved(CView& view, CView& child) override;
  void LinkFocusOrder(CView& view) override;
};
