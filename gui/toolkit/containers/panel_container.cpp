#include "gui/toolkit/containers/panel_container.h"

#include <algorithm>

namespace {

constexpr int32_t kHighlightInset = 3;

}  // namespace

CPanelContainer::CPanelContainer(CView& parent)
    : CContainer(parent),
      highlight_(Content().CreateChild()),
      children_(Content().CreateChild()),
      layout_(&InstallLayout<CPlacementLayout>(children_, [this](int32_t height) {
        if (GetView().FitsHeight()) GetView().SetHeight(Content().GetY() + height);
      })) {
  // An open drop-down reaches beyond its row.
  Content().SetClipChildren(false);
  highlight_.SetY(kHighlightInset);
}

void CPanelContainer::ApplyAttributes(const AttributeList& attributes) {
  CControl::ApplyAttributes(attributes);
  attributes.Read(ATTR_PLACEMENT_MODE, mode_);
  const LayoutValues& values = GetLayoutValues();
  layout_->Configure({.Margin = {ScaleX(values.MarginLeft), ScaleY(values.MarginTop)},
                      .Gap = {ScaleX(values.GapX), ScaleY(values.GapY)},
                      .FromBottomRight = mode_ == PlacementMode::FromBottomRight});
  children_.Relayout();
}

bool CPanelContainer::CyclesOn(GUI_EVENT_CODE code) const {
  if (code == GUI_EVENT_KEY_TAB || code == GUI_EVENT_KEY_SHIFT_TAB) return mode_ == PlacementMode::TabCycle;
  return (code == GUI_EVENT_KEY_LEFT || code == GUI_EVENT_KEY_RIGHT) && mode_ != PlacementMode::Row;
}

void CPanelContainer::OnEvent(GUI_EVENT_CODE code) {
  if (CyclesOn(code)) {
    const bool back = code == GUI_EVENT_KEY_LEFT || code == GUI_EVENT_KEY_SHIFT_TAB;
    const Direction direction = back ? Direction::Previous : Direction::Next;
    if (!GiveFocus(FindNeighbor(direction))) GiveFocus(FindFromEnd(direction));
  } else if (code == GUI_EVENT_FOCUS_GAINED) {
    RememberFocusedChild();
    SetChildFocused(true);
  } else if (code == GUI_EVENT_FOCUS_LOST) {
    GetView().PostEvent(code);
    SetChildFocused(false);
  } else if (code == GUI_EVENT_POINTER_ENTER || code == GUI_EVENT_POINTER_LEAVE) {
    child_hovered_ = code == GUI_EVENT_POINTER_ENTER;
    ShowHighlight();
  } else {
    GetView().PostEvent(code);
  }
}

void CPanelContainer::SetChildFocused(bool focused) {
  child_focused_ = focused;
  if (!focused) child_hovered_ = false;
  ShowHighlight();
  Report({CONTROL_EVENT_PANEL_FOCUS, focused ? PanelFocus::Entered : PanelFocus::Left});
}

void CPanelContainer::ShowHighlight() {
  const bool lit = child_focused_ || child_hovered_;
  if (const Picture& picture = appearance_.Pictures[Look::Focus]) {
    GetView().SetDrawImage(false);
    ShowPicture(GetView(), lit ? picture : appearance_.Pictures[Look::Normal]);
    return;
  }
  const PerLook<gfx::Color>& colors = appearance_.Background;
  const Look look = !child_focused_ && colors[Look::Hover] != 0 ? Look::Hover : Look::Focus;
  highlight_.SetBackgroundColor(lit ? colors[look] : 0);
}

void CPanelContainer::OnWidthChanged() {
  CControl::OnWidthChanged();
  highlight_.SetWidth(Content().GetWidth());
  children_.SetWidth(Content().GetWidth());
}

void CPanelContainer::OnHeightChanged() {
  CControl::OnHeightChanged();
  highlight_.SetHeight(std::max(Content().GetHeight() - 2 * kHighlightInset, 0));
  children_.SetHeight(Content().GetHeight());
}
