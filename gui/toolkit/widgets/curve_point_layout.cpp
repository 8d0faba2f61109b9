/*
 * Adopts the points added to a fan curve's graph and corrects them while one is being dragged.
 * Each adopted point gets a listener on its position. The listener repaints the chart and, when
 * tracking is on and the curve is complete, limits the dragged point first in temperature and then
 * in duty. Positions are kept in chart pixels; degrees and percent are worked out from them only
 * when needed.
 */
#include "gui/toolkit/widgets/curve_point_layout.h"

#include <algorithm>

#include "engine/library/hii_strings.h"
#include "generated/strings.h"
#include "gui/toolkit/core/overlays.h"
#include "gui/toolkit/widgets/fan_curve_editor.h"
#include "platform/support/print.h"

namespace {

constexpr int32_t kFullScale = 100;  // degrees, and percent
constexpr int32_t kLeastDegreesApart = 5;
constexpr int32_t kToolTipWidth = 140;

// Rounds to the nearest whole number for values from zero up. On a chart 320 pixels wide, x = 163
// gives (32600 + 320) / 640 = 51 degrees, where plain division gives 50.
int32_t ScaleRounded(int32_t value, int32_t numerator, int32_t denominator) {
  return (2 * value * numerator + denominator) / (2 * denominator);
}

int32_t DegreesAt(int32_t x) {
  return ScaleRounded(x, kFullScale, FanChartWidth());
}

int32_t Degrees(const CView& point) {
  return DegreesAt(point.GetX());
}

// Compares rounded degrees, not pixels, so a point one pixel clear of its neighbour can still
// count as touching.
bool Touch(const CView& left, const CView& right) {
  return Degrees(right) <= DegreesAt(left.GetX() + left.GetWidth());
}

void ShowToolTip(const CView& point) {
  // y grows downwards, so the top of the chart is 100 percent.
  const int32_t duty = ScaleRounded(FanChartHeight() - point.GetY(), kFullScale, FanChartHeight());
  ShowToolTipAtPointer(FormatText(GetText(STR_FAN_POINT_TOOL_TIP), Degrees(point), duty), kToolTipWidth);
}

}  // namespace

void CCurvePointLayout::AddAndLayout(CView& graph, CView& point) {
  CControl* control = ControlOf(&point);
  // The order of adding is the order along the curve: the limits take index - 1 as the cooler
  // neighbour.
  if (control == nullptr || IsComplete()) return;
  points_.push_back(&point);
  control->SetDragMode(DragMode::Move);
  point.SetNoParentRelayout(true);
  point.SetVisible(false);
  point.AddListener(kXChanged | kYChanged, [this, graph = Weak<CView>(&graph)] {
    if (graph) OnPointMoved(*graph.Get());
  });
}

void CCurvePointLayout::OnChildRemoved(CView&, CView& point) {
  if (std::erase(points_, &point) == 0) return;
  if (CControl* control = ControlOf(&point)) control->SetDragMode(DragMode::None);
  point.SetNoParentRelayout(false);
}

void CCurvePointLayout::SetTracking(bool tracking) {
  tracking_ = tracking;
  for (CView* point : points_)
    point->SetVisible(tracking && point != points_.front() && point != points_.back());
}

// The curve holds pixel positions, the same units that SetCurve takes. Entries without a point
// stay zero.
FAN_CURVE CCurvePointLayout::GetCurve() const {
  FAN_CURVE curve{};
  for (size_t index = 0; index < points_.size(); ++index) {
    curve.Temperature[index] = points_[index]->GetX();
    curve.Duty[index] = points_[index]->GetY();
  }
  return curve;
}

void CCurvePointLayout::SetCurve(const FAN_CURVE& curve) {
  for (size_t index = 0; index < points_.size(); ++index) {
    points_[index]->SetPosition(curve.Temperature[index], curve.Duty[index]);
  }
}

void CCurvePointLayout::OnPointMoved(const CView& graph) {
  chart_.Invalidate();
  if (!tracking_ || !IsComplete()) return;
  for (size_t index = 1; index + 1 < points_.size(); ++index) {
    if (!ControlOf(points_[index])->IsDragging()) continue;
    LimitTemperature(index);
    LimitDuty(graph, index);
    ShowToolTip(*points_[index]);
  }
}

void CCurvePointLayout::LimitTemperature(size_t index) {
  const CView& left = *points_[index - 1];
  CView& point = *points_[index];
  const CView& right = *points_[index + 1];
  // A point may lie exactly on a hidden end point, but inner points keep their distance: one that
  // touches a left neighbour at 40 degrees goes to 45, which is x = 144 on a chart 320 pixels
  // wide.
  const bool left_is_end = &left == points_.front();
  const bool right_is_end = &right == points_.back();

  int32_t degrees = 0;
  if (left_is_end ? point.GetX() < left.GetX() : Touch(left, point)) {
    degrees = Degrees(left) + (left_is_end ? 0 : kLeastDegreesApart);
  } else if (right_is_end ? point.GetX() > right.GetX() : Touch(point, right)) {
    degrees = Degrees(right) - (right_is_end ? 0 : kLeastDegreesApart);
  } else {
    return;
  }
  const int32_t x = ScaleRounded(degrees, FanChartWidth(), kFullScale);
  // A new x triggers the listener again; skipping an equal one lets that come to rest.
  if (x != point.GetX()) point.SetX(x);
}

void CCurvePointLayout::LimitDuty(const CView& graph, size_t index) {
  const CView& point = *points_[index];
  // The lowest duty is the largest y, so the names are the reverse of the numbers.
  const int32_t lowest = std::min(graph.GetHeight() - point.GetHeight(), points_.front()->GetY());
  const int32_t highest = std::max(0, points_.back()->GetY());
  const int32_t y = std::max(std::min(point.GetY(), lowest), highest);
  for (size_t other = 1; other + 1 < points_.size(); ++other) {
    const int32_t old_y = points_[other]->GetY();
    // Cooler points are pushed down to y and hotter ones pulled up to it. With inner points at
    // 150, 120 and 90, dragging the middle one to 80 gives 150, 80, 80; dragging it to 160 gives
    // 160, 160, 90.
    const int32_t new_y = other < index ? std::max(old_y, y) : other > index ? std::min(old_y, y) : y;
    if (new_y != old_y) points_[other]->SetY(new_y);
  }
}
