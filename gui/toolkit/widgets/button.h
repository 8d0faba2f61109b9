// The push button.
#pragma once

#include "gui/toolkit/widgets/captioned_control.h"

class CButton : public CCaptionedControl {
 public:
  explicit CButton(CView& parent) : CCaptionedControl(parent) {}

  void ApplyAttributes(const AttributeList& attributes) override;
  void RefreshStateColours() override;
  void OnActivate() override;

  void OnClick(const PointerEvent& event) override;
  bool OnKey(ENGINE_ACTION action) override { return ActivateOnEnter(action); }
  void OnFocus() override;
  void OnBlur() override;

  // The focus look, on a part button whose owner keeps the keyboard focus and lets the keys choose it.
  void ShowAsFocused(bool shown);

 private:
  void OnPointerEntered(const PointerEvent& event) override;
  void OnPointerLeft(const PointerEvent& event) override;
  void ReportHover(CONTROL_EVENT_CODE code);

  bool activate_on_focus_ = false;
  bool activate_unfocusable_ = false;
  bool hover_report_ = false;
};

// A button that is part of another widget. It never takes the focus and only reports being clicked.
CButton& CreatePartButton(CView& parent, std::function<void()> on_click);
