// The date, the day of the week and the time of the real-time clock, with a small button to change them.
#pragma once

#include "gui/toolkit/core/timer.h"
#include "gui/toolkit/widgets/button.h"

class CClock : public CReactiveControl {
 public:
  explicit CClock(CView& parent);

  void ApplyAttributes(const AttributeList& attributes) override;
  void SetState(ControlState state) override;
  void RefreshStateColours() override;
  CView& GetContentView() override { return date_.GetView(); }
  void OnActivate() override { FireActivateEvent(); }

  void OnClick(const PointerEvent& event) override;
  bool OnKey(ENGINE_ACTION action) override { return ActivateOnEnter(action); }

 private:
  void OnPointerEntered(const PointerEvent& event) override { CController::OnPointerHover(event); }
  void OnPointerLeft(const PointerEvent& event) override { CController::OnPointerLeave(event); }
  void PlaceTexts();
  void ShowPresentTime();

  CTextView& time_;
  CTextView& date_;
  CTextView& weekday_;
  CButton& button_;
  Timer timer_;
};
