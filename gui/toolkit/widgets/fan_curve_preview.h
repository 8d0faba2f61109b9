// A chart that shows either the selected curve of a fan or a scrolling history of samples. The chart's
// picture is its grid, under the curve or the history.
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
  // The grid is drawn with the chart, under what the chart shows.
  CView* GetPictureView() override { return nullptr; }
  void DrawCurve(gfx::Canvas& canvas) const;
  void DrawHistory(gfx::Canvas& canvas);
  bool PaintHistoryGrounds();

  std::vector<uint16_t> samples_;
  ChartOptions options_ = {};
  FAN_CURVE_PROFILE profile_ = {};
  gfx::Point origin_;
  gfx::Color curve_color_;
  // The history moves with every sample: what lies above a sample is copied from the grid alone, and what
  // lies below it from the grid under the fill, both painted once at the chart's size.
  std::optional<gfx::Bitmap> empty_ground_;
  std::optional<gfx::Bitmap> filled_ground_;
};
