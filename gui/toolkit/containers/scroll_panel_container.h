// A scrolling column or row whose children the pointer can drag into another order. Its value is a list of
// ids, and after each drop it reports that list in the new order. Without a pointer, '+' and '-' move the
// focused child.
#pragma once

#include "gui/toolkit/containers/container.h"
#include "gui/toolkit/containers/reorder_layouts.h"

class CScrollPanelContainer : public CScrollingContainer {
 public:
  explicit CScrollPanelContainer(CView& parent);

  // For a list in which some ids have no child: each child names its own, and the other ids keep their places
  // in the report. Where no child does, SetValue hands the ids out in order.
  void SetChildId(CView& child, uint16_t id);
  void ResetScroll();

  void ApplyAttributes(const AttributeList& attributes) override;
  void SetValue(ItemValue value) override;

  void OnPointerUp(const PointerEvent& event) override;
  bool OnKey(ENGINE_ACTION action) override;
  void OnEvent(GUI_EVENT_CODE code) override;
  void OnWidthChanged() override { SizeParts(); }
  void OnHeightChanged() override { SizeParts(); }

 private:
  void SizeParts();
  void MoveFocusedChild(bool earlier);
  void ReportOrder();
  void Step(Direction direction);
  std::vector<uint16_t> GetOrder() const;

  CPositionLayout* layout_;
  bool children_name_ids_ = false;
};
