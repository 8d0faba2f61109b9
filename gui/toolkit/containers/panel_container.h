// A panel that flows its children into free space and lights up behind them while one is hovered or focused.
// Each row of a form is one.
#pragma once

#include "gui/toolkit/containers/container.h"
#include "gui/toolkit/containers/placement_layout.h"

class CPanelContainer : public CContainer {
 public:
  explicit CPanelContainer(CView& parent);

  void ApplyAttributes(const AttributeList& attributes) override;
  CView& GetContentView() override { return children_; }

  bool OnKey(ENGINE_ACTION) override { return false; }
  void OnEvent(GUI_EVENT_CODE code) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  bool CyclesOn(GUI_EVENT_CODE code) const;
  void SetChildFocused(bool focused);
  void ShowHighlight();

  CView& highlight_;
  CView& children_;
  CPlacementLayout* layout_;
  PlacementMode mode_ = PlacementMode::Row;
  bool child_hovered_ = false;
  bool child_focused_ = false;
};
