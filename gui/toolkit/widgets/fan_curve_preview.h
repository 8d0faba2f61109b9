// A chart that shows either the selected curve of a fan or a scrolling history of samples.
#pragma once

#include "gui/toolkit/widgets/control.h"

// The line of a curve in chart pixels, from the bottom left corner of a chart of this size to its right edge.
// `origin` is the distance of the plot from the chart's edges.
std::vector<gfx::Point> TraceFanCurve(const FAN_CURVE& curve, gfx::Point origin, int32_t width,
                                      int32_t height);

class CFanCurvePreview : public CControl {
 public:
  explicit CFanCurvePreview(CView& parent);

  // The history holds one sample for each column of pixels; the oldest makes room.
  void AppendSample(uint16_t sample);

  void ApplyAttributes(const AttributeList& attributes) override;
  void Draw(gfx::Canvas& canvas) override;

 private:
  void DrawCurve(gfx::Canvas& canvas) const;
  void DrawHistory(gfx::Canvas& canvas) const;

  std::vector<uint16_t> samples_;
  ChartOptions options_ = {};
  FAN_CURVE_PROFILE profile_ = {};
  gfx::Point origin_;
  gfx::Color curve_color_;
};
