// The input and the event loops of the graphical setup.
#pragma once

#include "gui/toolkit/core/focus_chain.h"
#include "platform/gfx/geometry.h"

class CDesktop {
 public:
  static CDesktop& GetInstance();

  void RunEventLoop();
  void RunModalLoop();
  void Quit();
  // Ends the innermost modal loop after its current pass.
  void QuitModalLoop();

  const KEY_DATA_RECORD& GetLastKey() const;
  gfx::Point GetPointerPosition() const;

  CFocusChain& GetFocusChain();
  void SetFocus(CView* view);
  void AddFocusItem(CView& view, bool enabled);
  void FocusFirstItem();
  void ClearFocusChain();

  void ResetPointerHover();
  void CancelPointerCapture();
};
