// Arranges the children of the view that owns it.
#pragma once

class CView;

class CLayout {
 public:
  virtual ~CLayout() = default;

  // Called by the view only: a layout that wants to run asks with CView::Relayout.
  virtual void Layout(CView& view) = 0;
  // The child's controller may still be under construction: only its CControl part can be used.
  virtual void AddAndLayout(CView& view, CView& child);
  // The child is unlinked but still alive.
  virtual void OnChildRemoved(CView& view, CView& child);
  // Puts the children back in the order in which they were added.
  virtual void LinkFocusOrder(CView&) {}
};
