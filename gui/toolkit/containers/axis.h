// Positions and sizes along one axis, so that a column and a row can share their code.
#pragma once

#include "gui/toolkit/core/view.h"
#include "gui/toolkit/display_scale.h"
#include "gui/toolkit/widgets/attributes.h"

class Axis {
 public:
  constexpr Axis(Orientation orientation) : vertical_(orientation == Orientation::Vertical) {}

  bool IsVertical() const { return vertical_; }
  Axis Across() const { return vertical_ ? Orientation::Horizontal : Orientation::Vertical; }
  int32_t Scale(int32_t design_pixels) const {
    return vertical_ ? ScaleY(design_pixels) : ScaleX(design_pixels);
  }

  int32_t Position(const CView& view) const { return vertical_ ? view.GetY() : view.GetX(); }
  int32_t Size(const CView& view) const { return vertical_ ? view.GetHeight() : view.GetWidth(); }
  int32_t ScreenStart(const CView& view) const {
    return vertical_ ? view.GetAbsoluteY() : view.GetAbsoluteX();
  }
  int32_t ScreenEnd(const CView& view) const { return ScreenStart(view) + Size(view); }

  void SetPosition(CView& view, int32_t position) const {
    vertical_ ? view.SetY(position) : view.SetX(position);
  }
  void SetSize(CView& view, int32_t size) const { vertical_ ? view.SetHeight(size) : view.SetWidth(size); }

 private:
  bool vertical_;
};
