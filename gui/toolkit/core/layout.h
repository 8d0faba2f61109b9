// Arranges the children of the view that owns it.
#pragma once

class CView;

class CLayout {
 public:
  virtual ~CLayout() = default;

  virtual void Layout(CView& view) = 0;
  // The child's controller may still be under construction: only its CControl part can be used.
  virtual void AddAndLayout(CView& view, CView&) { Layout(view); }
  // The child is unlinked but still alive.
  virtual void OnChildRemoved(CView& view, CView&) { Layout(view); }
  // Puts the children back in the order in which they were added.
  virtual void LinkFocusOrder(CView&) {}
};
