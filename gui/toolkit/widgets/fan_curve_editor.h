// Shows a fan's curve and, in manual mode, lets the pointer drag its three inner points. The page adds the
// five point widgets to the content view. All positions are chart pixels.
#pragma once

#include "gui/toolkit/display_scale.h"
#include "gui/toolkit/widgets/control.h"

// 0 to 100 degrees across, 0 to 100 percent upwards.
inline constexpr int32_t kFanChartWidth = 495;
inline constexpr int32_t kFanChartHeight = 246;

// The same on the screen in use.
inline int32_t FanChartWidth() {
  return ScaleX(kFanChartWidth);
}

inline int32_t FanChartHeight() {
  return ScaleY(kFanChartHeight);
}

class CCurvePointLayout;

class CFanCurveEditor : public CControl {
 public:
  explicit CFanCurveEditor(CView& parent);

  FanProfile GetMode() const { return mode_; }
  void SetMode(FanProfile mode);

  const FAN_CURVE_PROFILE& GetProfile() const { return profile_; }
  // Leaves the pending choices alone.
  void SetProfile(const FAN_CURVE_PROFILE& profile);

  // Pending choices; SaveSnapshot writes them into the profile.
  bool GetFanOff() const { return fan_off_; }
  void SetFanOff(bool fan_off);
  FanOutput GetPwmMode() const { return pwm_mode_; }
  void SetPwmMode(FanOutput mode) { pwm_mode_ = mode; }

  bool IsChanged() const { return changed_; }
  void SetChanged(bool changed) { changed_ = changed; }

  FAN_CURVE GetPoints() const;
  void SetPoints(const FAN_CURVE& curve);
  // The snapshot is the grey reference curve.
  void SaveSnapshot();
  void RestoreSnapshot();

  void ApplyAttributes(const AttributeList& attributes) override;
  CView& GetContentView() override { return graph_; }

  void Draw(gfx::Canvas& canvas) override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  bool OnKey(ENGINE_ACTION) override { return false; }
  void OnEvent(GUI_EVENT_CODE code) override { GetView().PostEvent(code); }
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void DrawManualCurve(gfx::Canvas& canvas, const FAN_CURVE& curve, gfx::Color color) const;

  CView& graph_;
  CCurvePointLayout* points_;
  gfx::Point origin_;
  FAN_CURVE_PROFILE profile_ = {};
  std::optional<FAN_CURVE> snapshot_;
  FanProfile mode_ = FanProfile::Manual;
  FanOutput pwm_mode_ = FanOutput::Dc;
  bool fan_off_ = false;
  bool changed_ = false;
  bool pressed_beside_points_ = false;
};
