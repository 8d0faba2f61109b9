// Children in rows that wrap, which the pointer can drag into another order.
#pragma once

#include "gui/toolkit/containers/container.h"
#include "gui/toolkit/containers/reorder_layouts.h"

class CFlowContainer : public CContainer {
 public:
  explicit CFlowContainer(CView& parent);

  void ApplyAttributes(const AttributeList& attributes) override;
  CView& GetContentView() override { return children_; }

  void OnPointerUp(const PointerEvent& event) override;
  bool OnKey(ENGINE_ACTION action) override;
  void OnEvent(GUI_EVENT_CODE code) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  CView& children_;
  CFlowLayout* layout_;
};
