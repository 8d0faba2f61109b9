// Turns the pointer's moves and buttons into presses, clicks, drags and hovering on views.
#pragma once

#include "gui/toolkit/core/focus_chain.h"

// Positions are on the screen.
class CPointerDispatcher {
 public:
  explicit CPointerDispatcher(CFocusChain& focus_chain) : focus_chain_(focus_chain) {}

  // The tree that receives the pointer.
  void SetRootView(CView* root) { root_ = root; }

  void OnPointerMove(gfx::Point position);
  void OnLeftButtonDown(gfx::Point position);
  void OnLeftButtonUp(gfx::Point position);
  void OnRightButtonDown(gfx::Point position);
  void OnRightButtonUp();
  void OnMiddleButtonDown(gfx::Point position);

  // The hovered view hears that the pointer has left, or it would keep its hover look under the next page.
  void ResetHover();
  // Releases the pressed view without a click.
  void CancelPress();
  // The view that the button went down on, while it is held.
  CView* GetPressedView() const { return pressed_.Get(); }

 private:
  CView* HitTest(gfx::Point position) const;

  CFocusChain& focus_chain_;
  Weak<CView> root_;
  Weak<CView> pressed_;
  Weak<CView> hovered_;
  // Forgotten at the first move, which is how a drag differs from a click.
  std::optional<gfx::Point> press_position_;
};
