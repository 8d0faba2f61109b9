#include "gui/toolkit/containers/scroll_panel_container.h"

#include <algorithm>

namespace {

// A child's view keeps its id plus one, because 0 means none.
void Tag(CView& child, uint16_t id) {
  child.SetId(uintptr_t{id} + 1);
}

}  // namespace

CScrollPanelContainer::CScrollPanelContainer(CView& parent)
    : CScrollingContainer(parent, DragAxes::Both), layout_(&InstallLayout<CPositionLayout>(panel_)) {}

void CScrollPanelContainer::ApplyAttributes(const AttributeList& attributes) {
  CControl::ApplyAttributes(attributes);
  const LayoutValues& values = GetLayoutValues();
  const Axis axis = values.Axis;
  layout_->Configure(values.Axis, axis.Scale(values.ListStart), axis.Scale(values.ListGap));
  SizeParts();
  panel_.Relayout();
}

void CScrollPanelContainer::SizeParts() {
  const Axis axis = GetLayoutValues().Axis;
  const Axis across = axis.Across();
  const int32_t breadth = across.Size(GetView()) + GetLayoutValues().CrossExtra;
  for (CView* part : {&Content(), &scroll_bar_.GetView()}) axis.SetSize(*part, axis.Size(GetView()));
  for (CView* part : {&Content(), &scroll_bar_.GetView(), &panel_}) across.SetSize(*part, breadth);
}

void CScrollPanelContainer::ResetScroll() {
  StopMoving();
  panel_.Relayout();
  panel_.SetPosition(0, 0);
}

void CScrollPanelContainer::SetChildId(CView& child, uint16_t id) {
  children_name_ids_ = true;
  Tag(child, id);
}

void CScrollPanelContainer::SetValue(ItemValue value) {
  CControl::SetValue(std::move(value));
  if (children_name_ids_) return;
  const std::vector<uint16_t> ids = GetValue().Ids();
  const std::vector<CView*>& children = layout_->GetItems();
  for (size_t index = 0; index < std::min(ids.size(), children.size()); ++index)
    Tag(*children[index], ids[index]);
}

std::vector<uint16_t> CScrollPanelContainer::GetOrder() const {
  std::vector<uint16_t> shown;
  for (const CView* child : layout_->GetItems()) {
    if (child->GetId() != 0) shown.push_back(static_cast<uint16_t>(child->GetId() - 1));
  }
  // Each child gives up one place of the value and the children then fill those places in their new order.
  std::vector<uint16_t> order = GetValue().Ids();
  std::vector<uint16_t> unplaced = shown;
  auto next = shown.begin();
  for (uint16_t& id : order) {
    const auto own = std::ranges::find(unplaced, id);
    if (own == unplaced.end()) continue;
    unplaced.erase(own);
    id = *next++;
  }
  order.insert(order.end(), next, shown.end());
  return order;
}

void CScrollPanelContainer::OnPointerUp(const PointerEvent&) {
  if (!layout_->GetItems().empty()) ReportOrder();
}

void CScrollPanelContainer::MoveFocusedChild(bool earlier) {
  const CView* child = GetView().GetFocusEntry();
  if (child == nullptr || !layout_->MoveChild(*child, earlier ? -1 : 1)) return;
  panel_.Relayout();
  Reveal(*child, GetLayoutValues().Axis, earlier ? Edge::Leading : Edge::Trailing);
  ReportOrder();
}

void CScrollPanelContainer::ReportOrder() {
  layout_->LinkFocusOrder(panel_);
  CDesktop::GetInstance().GetFocusChain().ReorderItems(layout_->GetItems());
  Report({CONTROL_EVENT_ACTIVATE, ItemValue::FromIds(GetOrder())});
}

bool CScrollPanelContainer::OnKey(ENGINE_ACTION action) {
  if (const std::optional<Direction> direction = DirectionOf(action)) {
    Step(*direction);
    return true;
  }
  if (action == ACTION_INCREASE || action == ACTION_DECREASE) {
    MoveFocusedChild(action == ACTION_INCREASE);
    return true;
  }
  if (action != ACTION_HOME && action != ACTION_END) return false;
  return FocusEndOfChain(GetLayoutValues().Axis, action == ACTION_HOME ? Edge::Leading : Edge::Trailing);
}

void CScrollPanelContainer::Step(Direction direction) {
  const bool next = direction == Direction::Next;
  CView* target = FindNeighbor(direction);
  if (target == nullptr) return GetView().PostEvent(next ? GUI_EVENT_KEY_DOWN : GUI_EVENT_KEY_UP);
  Reveal(*target, GetLayoutValues().Axis, next ? Edge::Trailing : Edge::Leading);
  GiveFocus(target);
}

void CScrollPanelContainer::OnEvent(GUI_EVENT_CODE code) {
  if (code == GUI_EVENT_FOCUS_GAINED) return RememberFocusedChild();
  const ENGINE_ACTION action = ActionOfEvent(code);
  const bool sideways = action == ACTION_LEFT || action == ACTION_RIGHT;
  const bool is_key = action != ACTION_NONE && !TabDirectionOf(action);
  if (is_key && sideways != Axis(GetLayoutValues().Axis).IsVertical()) {
    OnKey(action);
  } else if (code != GUI_EVENT_FOCUS_LOST) {
    GetView().PostEvent(code);
  }
}
