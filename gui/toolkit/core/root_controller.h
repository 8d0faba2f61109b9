// The top of the view tree: the screen, on it the layer that holds the pages, and above that the tool-tip
// and the cursor.
#pragma once

#include "gui/toolkit/core/view.h"

class CRootController {
 public:
  static CRootController& GetInstance();

  // Builds the views and hands them to the compositor and the pointer dispatcher. The fonts are loaded by
  // then. False without memory for the back buffer.
  bool OpenScreen(int32_t width, int32_t height);
  // Destroys every view.
  void CloseScreen();
  // For a graphics mode that changed under setup: the pages keep their layout, and what no longer fits is
  // cut off. False without memory for the back buffer.
  bool ResizeScreen(int32_t width, int32_t height);

  // These two are there between OpenScreen and CloseScreen.
  CView& GetScreenView() const { return *screen_; }
  CView& GetPageLayer() const { return *screen_->GetFirstChild(); }

 private:
  Ref<CView> screen_;
};
