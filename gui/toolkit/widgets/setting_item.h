// A row of the favourites list. F4 or the middle button opens its setting; Delete, or a click on the
// indicator at its right end, removes it.
#pragma once

#include "gui/toolkit/widgets/captioned_control.h"

class CSettingItem : public CCaptionedControl {
 public:
  explicit CSettingItem(CView& parent);

  void ApplyAttributes(const AttributeList& attributes) override;
  void SetValue(ItemValue value) override;
  void RefreshStateColours() override;
  void OnActivate() override;

  void OnClick(const PointerEvent& event) override;
  void OnMiddleButton(const PointerEvent& event) override;
  void OnPointerHover(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  bool OnKey(ENGINE_ACTION action) override;
  void OnBlur() override;

 private:
  bool IsAtRightEnd(const PointerEvent& event) const;
  bool IsOverIndicator(const PointerEvent& event) const;
  void ReportAction(RowAction action);

  CView& indicator_;
  Picture indicator_picture_;
  Picture hover_indicator_picture_;
  bool pointer_on_indicator_ = false;
  bool open_on_click_ = false;
};
