#include "gui/toolkit/widgets/fan_curve_preview.h"

#include <algorithm>

#include "generated/pictures.h"
#include "gui/toolkit/palette.h"
#include "platform/gfx/canvas.h"

namespace {

constexpr int32_t kLineWidth = 1;
constexpr gfx::Color kHistoryLineColor = palette::WithAlpha(palette::kWhite, 0x77);

}  // namespace

std::vector<gfx::Point> TraceFanCurve(const FAN_CURVE& curve, gfx::Point origin, int32_t width,
                                      int32_t height) {
  std::vector<gfx::Point> line = {{origin.X, height - origin.Y}, {origin.X, curve.Duty.front() + origin.Y}};
  for (size_t point = 0; point < kFanCurvePoints; ++point) {
    line.push_back({curve.Temperature[point] + origin.X, curve.Duty[point] + origin.Y});
  }
  line.push_back({width - origin.X, curve.Duty.back() + origin.Y});
  return line;
}

CFanCurvePreview::CFanCurvePreview(CView& parent) : CControl(parent), curve_color_(palette::kAmber) {
  GetView().SetNeedsSurface(true);
}

void CFanCurvePreview::ApplyAttributes(const AttributeList& attributes) {
  CControl::ApplyAttributes(attributes);
  if (const auto width = attributes.Find(ATTR_WIDTH))
    samples_.assign(static_cast<size_t>(std::max(*width, 0)), 0);
  if (const auto* profile = attributes.Find(ATTR_FAN_PROFILE).value_or(nullptr)) profile_ = *profile;
  attributes.Read(ATTR_CHART_X, origin_.X);
  attributes.Read(ATTR_CHART_Y, origin_.Y);
  attributes.Read(ATTR_CHART_OPTIONS, options_);
  attributes.Read(ATTR_CURVE_COLOR, curve_color_);
  GetView().Invalidate();
}

void CFanCurvePreview::AppendSample(uint16_t sample) {
  if (samples_.empty()) return;
  samples_.erase(samples_.begin());
  samples_.push_back(sample);
  GetView().Invalidate();
}

void CFanCurvePreview::Draw(gfx::Canvas& canvas) {
  CControl::Draw(canvas);
  if (options_.ShowsCurve) {
    DrawCurve(canvas);
  } else if (!samples_.empty() && options_.FullScale != 0) {
    DrawHistory(canvas);
  }
}

void CFanCurvePreview::DrawCurve(gfx::Canvas& canvas) const {
  FAN_CURVE curve = profile_.Curve(profile_.Profile);
  // A manual curve starts flat, at the level of its first movable point.
  if (profile_.Profile == FanProfile::Manual) curve.Duty[0] = curve.Duty[1];
  canvas.DrawPolyline(TraceFanCurve(curve, origin_, GetView().GetWidth(), Content().GetHeight()), kLineWidth,
                      curve_color_);
}

void CFanCurvePreview::DrawHistory(gfx::Canvas& canvas) const {
  const int32_t height = GetView().GetHeight();
  std::vector<gfx::Point> area = {{0, height}};
  int32_t x = 0;
  for (const uint16_t sample : samples_) area.push_back({x++, height - height * sample / options_.FullScale});
  area.push_back({x - 1, height});

  canvas.Save();
  canvas.ClipPolygon(area);
  DrawPicture(canvas, IMG_HISTORY_FILL, {0, 0, GetView().GetWidth(), height});
  canvas.Restore();
  canvas.DrawPolyline(std::span(area).subspan(1, samples_.size()), kLineWidth, kHistoryLineColor);
}
