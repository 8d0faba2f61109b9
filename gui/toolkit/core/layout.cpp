#include "gui/toolkit/core/layout.h"

#include "gui/toolkit/core/view.h"

void CLayout::AddAndLayout(CView& view, CView&) {
  view.Relayout();
}

void CLayout::OnChildRemoved(CView& view, CView&) {
  view.Relayout();
}
