#include "gui/toolkit/widgets/fan_curve_editor.h"

#include "gui/toolkit/core/overlays.h"
#include "gui/toolkit/palette.h"
#include "gui/toolkit/widgets/curve_point_layout.h"
#include "gui/toolkit/widgets/fan_curve_preview.h"
#include "platform/gfx/canvas.h"

namespace {

constexpr int32_t kLineWidth = 2;
constexpr gfx::Color kReferenceColor = 0xFFCCCCCC;
constexpr gfx::Color kLiveColor = 0xFFFF0000;

}  // namespace

CFanCurveEditor::CFanCurveEditor(CView& parent)
    : CControl(parent),
      graph_(Content().CreateChild()),
      points_(&InstallLayout<CCurvePointLayout>(graph_, GetView())) {
  GetView().SetNeedsSurface(true);
}

void CFanCurveEditor::ApplyAttributes(const AttributeList& attributes) {
  CControl::ApplyAttributes(attributes);
  attributes.Read(ATTR_CHART_X, origin_.X);
  attributes.Read(ATTR_CHART_Y, origin_.Y);
  if (const auto* profile = attributes.Find(ATTR_FAN_PROFILE).value_or(nullptr)) {
    SetProfile(*profile);
    fan_off_ = profile->FanOff != 0;
    pwm_mode_ = profile->PwmMode;
  }
}

void CFanCurveEditor::SetMode(FanProfile mode) {
  mode_ = mode;
  points_->SetTracking(mode == FanProfile::Manual);
  GetView().Invalidate();
}

void CFanCurveEditor::SetProfile(const FAN_CURVE_PROFILE& profile) {
  profile_ = profile;
  GetView().Invalidate();
}

void CFanCurveEditor::SetFanOff(bool fan_off) {
  fan_off_ = fan_off;
  GetView().Invalidate();
}

FAN_CURVE CFanCurveEditor::GetPoints() const {
  return points_->GetCurve();
}

void CFanCurveEditor::SetPoints(const FAN_CURVE& curve) {
  points_->SetCurve(curve);
}

void CFanCurveEditor::SaveSnapshot() {
  snapshot_ = GetPoints();
  profile_.FanOff = fan_off_;
  profile_.PwmMode = pwm_mode_;
  if (mode_ == FanProfile::Manual) changed_ = false;
  GetView().Invalidate();
}

void CFanCurveEditor::RestoreSnapshot() {
  if (mode_ != FanProfile::Manual) return;
  if (snapshot_) SetPoints(*snapshot_);
  SaveSnapshot();
}

void CFanCurveEditor::Draw(gfx::Canvas& canvas) {
  CControl::Draw(canvas);
  if (!points_->IsComplete()) return;
  if (!snapshot_) snapshot_ = GetPoints();
  if (mode_ == FanProfile::Manual) {
    DrawManualCurve(canvas, *snapshot_, kReferenceColor);
    DrawManualCurve(canvas, GetPoints(), kLiveColor);
  } else {
    canvas.DrawPolyline(
        TraceFanCurve(profile_.Curve(mode_), origin_, GetView().GetWidth(), Content().GetHeight()),
        kLineWidth, palette::kAmber);
  }
}

// The first point is no part of a manual curve: below the second one the fan keeps its speed, or stands
// still.
void CFanCurveEditor::DrawManualCurve(gfx::Canvas& canvas, const FAN_CURVE& points, gfx::Color color) const {
  FAN_CURVE curve = points;
  curve.Temperature[0] = curve.Temperature[1];
  curve.Duty[0] = fan_off_ ? Content().GetHeight() - 2 * origin_.Y : curve.Duty[1];
  canvas.DrawPolyline(TraceFanCurve(curve, origin_, GetView().GetWidth(), Content().GetHeight()), kLineWidth,
                      color);
}

// A point keeps its own press, and passes only the release on.
void CFanCurveEditor::OnPointerDown(const PointerEvent& event) {
  pressed_beside_points_ = true;
  CControl::OnPointerDown(event);
}

void CFanCurveEditor::OnPointerUp(const PointerEvent& event) {
  if (std::exchange(pressed_beside_points_, false)) return CControl::OnPointerUp(event);
  GetView().Invalidate();
  HideToolTip();
  changed_ = true;
  Report({CONTROL_EVENT_ACTIVATE});
}

void CFanCurveEditor::OnWidthChanged() {
  CControl::OnWidthChanged();
  graph_.SetWidth(Content().GetWidth());
}

void CFanCurveEditor::OnHeightChanged() {
  CControl::OnHeightChanged();
  graph_.SetHeight(Content().GetHeight());
}
