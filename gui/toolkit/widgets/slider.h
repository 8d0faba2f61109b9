// A number from 0 to 900 on a round dial: ticks and labels, one or two needles, and the number as text.
#pragma once

#include "gui/toolkit/widgets/control.h"

class CSlider : public CControl {
 public:
  explicit CSlider(CView& parent);

  // Degrees by which the needle pictures, which point up, are turned.
  int32_t GetNeedleAngle() const;

  void ApplyAttributes(const AttributeList& attributes) override;
  void SetValue(ItemValue value) override;

  void Draw(gfx::Canvas& canvas) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  // The tick for `angle`, drawn at twelve o'clock of a canvas that has been turned to it.
  void DrawTick(gfx::Canvas& canvas, int32_t angle) const;

  std::array<CView*, 2> needles_;
  CTextView& value_text_;
  int32_t start_angle_ = 0;
  int32_t end_angle_ = 0;
  uint16_t level_ = 0;
};
