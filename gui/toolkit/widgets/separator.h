// Lines that divide a page.
#pragma once

#include "gui/toolkit/widgets/control.h"

enum class DividerStyle {
  Hairline,  // one pixel, along the bottom or the right edge
  Bar,       // fills the view
  FadeLeft,
  FadeRight,
  FadeBothEnds,
};

void PaintDividerLine(gfx::Canvas& canvas, int32_t width, int32_t height, gfx::Color color,
                      DividerStyle style, Orientation orientation);

// A line in its view's foreground colour.
class CDividerLine : public CController {
 public:
  CDividerLine(CView& parent, DividerStyle style, Orientation orientation);

  void Draw(gfx::Canvas& canvas) override;

 private:
  DividerStyle style_;
  Orientation orientation_;
};

// A horizontal bar, two pixels thick, in the widget's text colour.
class CSeparator : public CControl {
 public:
  explicit CSeparator(CView& parent);

  void ApplyAttributes(const AttributeList& attributes) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  CView& line_;
};
