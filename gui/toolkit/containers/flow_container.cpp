#include "gui/toolkit/containers/flow_container.h"

#include <algorithm>

CFlowContainer::CFlowContainer(CView& parent)
    : CContainer(parent),
      children_(Content().CreateChild()),
      layout_(&InstallLayout<CFlowLayout>(children_)) {}

void CFlowContainer::ApplyAttributes(const AttributeList& attributes) {
  CControl::ApplyAttributes(attributes);
  const LayoutValues& values = GetLayoutValues();
  layout_->Configure({ScaleX(values.MarginLeft), ScaleY(values.MarginTop)},
                     {ScaleX(values.GapX), ScaleY(values.GapY)});
  children_.Relayout();
}

// The drop: the dragged child takes its slot, and the focus then goes from left to right.
void CFlowContainer::OnPointerUp(const PointerEvent&) {
  layout_->LinkFocusOrder(children_);
  std::vector<CView*> order = layout_->GetItems();
  std::erase_if(order, [](const CView* child) { return !child->IsVisible(); });
  std::ranges::sort(order, {}, [](const CView* child) { return std::pair(child->GetX(), child->GetY()); });
  CDesktop::GetInstance().GetFocusChain().ReorderItems(order);
}

bool CFlowContainer::OnKey(ENGINE_ACTION action) {
  if (action == ACTION_HOME) return GiveFocus(FindFocusItem(FocusDirection::FirstEnabled));
  if (action == ACTION_END) return GiveFocus(FindFocusItem(FocusDirection::LastEnabled));
  const std::optional<Direction> direction = DirectionOf(action);
  return direction && GiveFocus(FindFocusItem(direction == Direction::Next ? FocusDirection::Next
                                                                           : FocusDirection::Previous));
}

// Widgets hand their navigation keys on as events.
void CFlowContainer::OnEvent(GUI_EVENT_CODE code) {
  if (!OnKey(ActionOfEvent(code))) CControl::OnEvent(code);
}

void CFlowContainer::OnWidthChanged() {
  CControl::OnWidthChanged();
  FollowContentWidth(children_);
}

void CFlowContainer::OnHeightChanged() {
  CControl::OnHeightChanged();
  FollowContentHeight(children_);
}
