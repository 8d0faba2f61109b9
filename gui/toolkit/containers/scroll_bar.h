// A viewport whose content can be dragged and flung. It shows a thumb while the content is taller.
#pragma once

#include "gui/toolkit/core/drag.h"

class CScrollBar : public CController {
 public:
  CScrollBar(CView& parent, DragAxes axes);

  // `content` is a child of this bar's view.
  void SetTarget(CView& content);
  void StopFling() { scroller_.StopFling(); }
  // In the bar's coordinates; empty when there is none.
  gfx::Rect GetThumb() const;

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnEvent(GUI_EVENT_CODE code) override;

 private:
  void UpdateLimits();
  void ShowThumb();

  DragAxes axes_;
  CKineticScroller scroller_;
  Weak<CView> target_;
  CView& thumb_;
};
