// A two-state switch: "on" is its left half, "off" its right. It reports the state that the user asks for and
// changes only when its owner sets the value.
#pragma once

#include <string>

#include "gui/toolkit/widgets/control.h"

class CSwitch : public CReactiveControl {
 public:
  explicit CSwitch(CView& parent);

  bool IsOn() const { return on_; }

  void ApplyAttributes(const AttributeList& attributes) override;
  void SetValue(ItemValue value) override;
  void RefreshStateColours() override;
  CView& GetContentView() override { return picture_; }
  void OnActivate() override;

  void OnClick(const PointerEvent& event) override;
  bool OnKey(ENGINE_ACTION action) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void OnPointerEntered(const PointerEvent&) override { ReportIfAble({CONTROL_EVENT_POINTER_ENTER}); }
  void OnPointerLeft(const PointerEvent&) override { ReportIfAble({CONTROL_EVENT_POINTER_LEAVE}); }
  void ShowTexts();

  CView& picture_;
  CTextView& on_text_;
  CTextView& off_text_;
  SwitchTexts texts_ = SwitchTexts::OnOff;
  // The texts are fetched again only when it changes.
  std::string texts_language_;
  PerLook<Picture> on_pictures_;
  PerLook<Picture> off_pictures_;
  bool on_ = false;
};
