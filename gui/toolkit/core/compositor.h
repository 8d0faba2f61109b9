// Keeps the screen up to date: has changed views painted, composes the dirty rectangles into a back buffer,
// and copies just those to the screen.
#pragma once

#include "gui/toolkit/core/view.h"

class CCompositor {
 public:
  static CCompositor& GetInstance();

  // False without memory for a back buffer of the root's size. Null lets both go.
  bool SetRootView(CView* root);
  CView* GetRootView() const { return root_.Get(); }

  // The page that is shown. It gets the keys while nothing has the focus.
  void SetPageView(CView* page) { page_view_ = page; }
  CView* GetPageView() const { return page_view_.Get(); }

  void RequestRedraw() { redraw_pending_ = true; }
  void Invalidate(gfx::Rect area);
  // After something else has drawn on the screen.
  void InvalidateScreen();

  // Paints and presents what has been asked for.
  void Update();
  bool HasUpdate() const { return redraw_pending_ || !dirty_.empty(); }
  // How many frames have been presented: work that can wait for the next one compares it.
  uint64_t GetFramesPresented() const { return frames_presented_; }

  // The screen as last presented; null without a root.
  const gfx::Bitmap* GetBackBuffer() const { return back_buffer_ ? &*back_buffer_ : nullptr; }

 private:
  void Present();

  Weak<CView> root_;
  Weak<CView> page_view_;
  std::optional<gfx::Bitmap> back_buffer_;
  // No two overlap, or translucent views would be blended twice.
  std::vector<gfx::Rect> dirty_;
  bool redraw_pending_ = false;
  uint64_t frames_presented_ = 0;
};
