// A viewport whose content can be dragged and flung, with a thumb while the content is taller than it.
#pragma once

#include "gui/toolkit/core/drag.h"

class CScrollBar : public CController {
 public:
  CScrollBar(CView& parent, DragAxes axes);

  // `content` is a child of this bar's view.
  void SetTarget(CView& content);

  void Draw(gfx::Canvas& canvas) override;
};
