#include "gui/toolkit/widgets/label.h"

#include <algorithm>

#include "gui/toolkit/palette.h"

namespace {

constexpr int32_t kRowRightInset = 10;

}  // namespace

CLabel::CLabel(CView& parent) : CReactiveControl(parent), text_(CreateWidgetText(Content())) {
  text_.SetVerticalAlignment(Alignment::Start);
  text_.GetView().SetAutoHeight(true);
}

void CLabel::ApplyAttributes(const AttributeList& attributes) {
  CControl::ApplyAttributes(attributes);
  ApplyFont(text_);
  attributes.Read(ATTR_MIN_HEIGHT, min_height_);

  CView& text_view = text_.GetView();
  text_view.SetAutoHeight(GetView().FitsHeight());
  text_view.SetAutoWidth(GetView().FitsWidth());
  text_view.SetAutoSize(GetView().FitsHeight() && GetView().FitsWidth());
  if (!text_view.FitsHeight()) min_height_ = GetView().GetHeight();

  if (const auto alignment = attributes.Find(ATTR_TEXT_ALIGN)) text_.SetHorizontalAlignment(*alignment);
  if (const auto alignment = attributes.Find(ATTR_TEXT_VERTICAL_ALIGN)) {
    text_.SetVerticalAlignment(*alignment);
    // A text that sizes itself may be lower than the label.
    text_view.SetVerticalAlignment(*alignment);
  }
  OnWidthChanged();
  OnHeightChanged();
}

void CLabel::SetValue(ItemValue value) {
  CControl::SetValue(std::move(value));
  if (GetValue()) text_.SetText(FormatItemValue(GetValue(), GetValueType()).value_or(u""));
  FitToText();
}

void CLabel::FitToText() {
  const CView& text_view = text_.GetView();
  const bool empty = GetText().empty();
  if (text_view.FitsHeight()) {
    GetView().SetHeight(empty ? 0 : std::max(Content().GetY() + text_view.GetHeight(), min_height_));
  } else if (!empty && min_height_ != 0) {
    GetView().SetHeight(min_height_);
  }
  if (text_view.FitsWidth()) GetView().SetWidth(empty ? 0 : Content().GetX() + text_view.GetWidth());
}

void CLabel::RefreshStateColours() {
  ShowTextColor(text_, appearance_.Text[GetLook()]);
  ShowLookBackground(GetLook());
}

void CLabel::OnClick(const PointerEvent&) {
  if (!IsUsable()) return;
  RefreshStateColours();
  Report({CONTROL_EVENT_LABEL_CLICK});
}

void CLabel::OnWidthChanged() {
  CControl::OnWidthChanged();
  FollowContentWidth(text_.GetView());
}

void CLabel::OnHeightChanged() {
  CControl::OnHeightChanged();
  FollowContentHeight(text_.GetView());
}

// A row keeps the label's word wrap: a long option, such as a TPM operation with the names of its
// hierarchies, breaks at a blank or after an underscore, not at whichever letter reaches the edge.
CListItemLabel::CListItemLabel(CView& parent, int32_t width) : CLabel(parent) {
  text_.SetRightInset(kRowRightInset);
  ShowTextColor(text_, palette::kText);
  GetView().SetWidth(width);
  SetFocusable(true);
}

void CListItemLabel::ApplyAttributes(const AttributeList& attributes) {
  CLabel::ApplyAttributes(attributes);
  text_.GetView().SetAutoHeight(true);
}

void CListItemLabel::SetHighlighted(bool highlighted) {
  SetFocusFlag(highlighted);
  RefreshStateColours();
}

void CListItemLabel::OnActivate() {
  const auto alive = KeepAlive();
  if (click_listener_) click_listener_();
}

void CListItemLabel::OnClick(const PointerEvent&) {
  if (IsUsable()) OnActivate();
}

CClickableLabel::CClickableLabel(CView& parent) : CListItemLabel(parent, parent.GetWidth()) {
  SetClickListener([this] { FireActivateEvent(); });
}

bool CClickableLabel::OnKey(ENGINE_ACTION action) {
  return action != ACTION_NEXT_ITEM && action != ACTION_PREVIOUS_ITEM && ActivateOnEnter(action);
}
