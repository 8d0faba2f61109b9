// A number shown as a horizontal bar in a frame.
#pragma once

#include "gui/toolkit/widgets/control.h"

class CLevelBar : public CControl {
 public:
  explicit CLevelBar(CView& parent);

  // The value that fills the frame; 100 unless set. 0 also stands for 100.
  void SetFullScale(uint32_t full_scale);
  const CView& GetBarView() const { return bar_; }

  void ApplyAttributes(const AttributeList& attributes) override;
  void SetValue(ItemValue value) override;
  void SetState(ControlState state) override;

  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  static constexpr uint32_t kHundredPercent = 100;

  void SizeBar();

  CView& bar_;
  gfx::Color bar_color_;
  uint32_t level_ = 0;
  uint32_t full_scale_ = kHundredPercent;
};
