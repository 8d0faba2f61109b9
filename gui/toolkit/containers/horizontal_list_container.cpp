#include "gui/toolkit/containers/horizontal_list_container.h"

CHorizontalListContainer::CHorizontalListContainer(CView& parent)
    : CScrollingContainer(parent, DragAxes::Horizontal),
      layout_(&InstallLayout<CStackLayout>(panel_, Orientation::Horizontal)) {
  SetClassDescriptor(gHorizontalListContainerClass);
  panel_.SetAutoSize(true);
}

void CHorizontalListContainer::ApplyAttributes(const AttributeList& attributes) {
  CControl::ApplyAttributes(attributes);
  attributes.Read(ATTR_ACTIVATE_ON_MOVE, activate_on_move_);
  attributes.Read(ATTR_NO_WRAP, no_wrap_);
  layout_->SetSpacing(ScaleX(GetLayoutValues().ListStart), ScaleX(GetLayoutValues().ListGap));
  if (const auto least = attributes.Find(ATTR_LIST_LEAST_GAP)) layout_->SetLeastGap(ScaleX(*least));
  panel_.Relayout();
}

bool CHorizontalListContainer::OnKey(ENGINE_ACTION action) {
  if (const std::optional<Direction> direction = DirectionOf(action)) return Step(*direction);
  if (action != ACTION_HOME && action != ACTION_END) return false;
  return FocusEndOfChain(Orientation::Horizontal, action == ACTION_HOME ? Edge::Leading : Edge::Trailing);
}

bool CHorizontalListContainer::Step(Direction direction) {
  Weak<CView> target = FindNeighbor(direction);
  if (!target && no_wrap_) {
    if (direction == Direction::Previous) GetView().PostEvent(GUI_EVENT_KEY_LEFT);
    return false;
  }
  if (!target) target = FindFromEnd(direction);
  if (!target) return true;

  for (const Edge edge : {Edge::Trailing, Edge::Leading})
    Reveal(*target.Get(), Orientation::Horizontal, edge);
  const bool activate = activate_on_move_;
  GiveFocus(target.Get());
  if (activate && target) target->HandleKey(ACTION_SELECT);
  return true;
}

void CHorizontalListContainer::OnEvent(GUI_EVENT_CODE code) {
  if (code == GUI_EVENT_KEY_LEFT || code == GUI_EVENT_KEY_RIGHT) {
    OnKey(ActionOfEvent(code));
  } else if (code == GUI_EVENT_FOCUS_GAINED) {
    RememberFocusedChild();
  } else {
    GetView().PostEvent(code);
  }
}

void CHorizontalListContainer::OnWidthChanged() {
  CScrollingContainer::OnWidthChanged();
  // The gaps may close up to fit the new width.
  panel_.Relayout();
}
