// Makes the points of a fan curve draggable and keeps the curve well-formed while one is dragged:
// temperatures stay 5 degrees apart, and the duty never falls as the temperature rises.
#pragma once

#include <vector>

#include "gui/toolkit/core/view.h"
#include "gui/toolkit/fan_curve_profile.h"

class CCurvePointLayout : public CLayout {
 public:
  // `chart` is repainted whenever a point moves.
  explicit CCurvePointLayout(CView& chart) : chart_(chart) {}

  // Shows or hides the inner points. The two end points stay hidden and only bound the others.
  void SetTracking(bool tracking);
  bool IsComplete() const { return points_.size() == kFanCurvePoints; }
  FAN_CURVE GetCurve() const;
  void SetCurve(const FAN_CURVE& curve);

  void Layout(CView&) override {}
  void AddAndLayout(CView& graph, CView& point) override;
  void OnChildRemoved(CView& graph, CView& point) override;

 private:
  void OnPointMoved(const CView& graph);
  void LimitTemperature(size_t index);
  void LimitDuty(const CView& graph, size_t index);

  CView& chart_;
  std::vector<CView*> points_;
  bool tracking_ = false;
};
