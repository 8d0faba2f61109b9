#include "gui/toolkit/widgets/drop_down_box.h"

#include <algorithm>

#include "gui/toolkit/core/desktop.h"
#include "gui/toolkit/display_scale.h"
#include "gui/toolkit/widgets/front_end.h"
#include "gui/toolkit/widgets/option_tags.h"

namespace {

constexpr int32_t kListGap = 2;

}  // namespace

void CDropDownBox::RaisedView::Raise(CView* view) {
  view_ = view;
  if (view == nullptr) return;
  follower_ = view->GetNextSibling();
  view->BringToFront();
}

void CDropDownBox::RaisedView::PutBack() {
  CView* view = std::exchange(view_, nullptr).Get();
  if (view != nullptr && follower_) view->MoveBefore(*follower_.Get());
}

CDropDownBox::CDropDownBox(CView& parent)
    : CReactiveControl(parent),
      label_(CreateWidgetText(Content())),
      button_(CreatePartButton(Content(), [this] { ToggleList(); })),
      list_(Create<CListBox>(GetView())) {
  ShowBox(true);
  label_.SetMultiLine(false);
  label_.SetWordWrap(false);
  label_.SetElided(true);

  list_.SetShown(false);
  list_.SetFocusable(true);
  list_.SetCallback([this](void*, CONTROL_EVENT& event) { OnListEvent(event); });
}

CDropDownBox::~CDropDownBox() {
  if (open_) gGuiSettled = true;
}

void CDropDownBox::ApplyAttributes(const AttributeList& attributes) {
  CControl::ApplyAttributes(attributes);
  attributes.Read(ATTR_MAY_OPEN_ABOVE, may_open_above_);
  list_.ApplyListAttributes(attributes);

  ApplyFont(label_);
  if (const auto alignment = attributes.Find(ATTR_TEXT_ALIGN)) label_.SetHorizontalAlignment(*alignment);
  if (const auto x = attributes.Find(ATTR_TEXT_X)) label_.GetView().SetX(*x);
  if (const auto inset = attributes.Find(ATTR_TEXT_RIGHT_INSET)) label_.SetRightInset(*inset);

  const PerLook<Picture>& pictures = appearance_.Pictures;
  button_.ApplyAttributes({ATTR_PICTURE(pictures[Look::Normal]), ATTR_FOCUS_PICTURE(pictures[Look::Focus]),
                           ATTR_HOVER_PICTURE(pictures[Look::Hover]),
                           ATTR_DISABLED_PICTURE(pictures[Look::Disabled])});
  if (const auto width = attributes.Find(ATTR_ARROW_WIDTH)) button_.GetView().SetWidth(*width);
  if (const auto height = attributes.Find(ATTR_ARROW_HEIGHT)) button_.GetView().SetHeight(*height);
  PlaceParts();
  RefreshStateColours();
}

void CDropDownBox::PlaceParts() {
  CView& button = button_.GetView();
  CView& label = label_.GetView();
  button.SetPosition(Content().GetWidth() - kBlurRadius - button.GetWidth(),
                     (Content().GetHeight() - button.GetHeight()) / 2);
  label.SetSize(std::max(button.GetX() - label.GetX(), 0), Content().GetHeight());
  list_.GetView().SetWidth(GetView().GetWidth());
}

void CDropDownBox::SetValueType(ITEM_VALUE_TYPE type) {
  CControl::SetValueType(type);
  list_.SetValueType(type);
}

void CDropDownBox::SetValue(ItemValue value) {
  list_.SetValue(value);
  CControl::SetValue(std::move(value));
  const auto* options = std::get_if<ITEM_OPTION_LIST>(&list_.GetItemData());
  if (options == nullptr || !GetValue()) return;
  const size_t index = GetValueType() == VALUE_OPTION ? static_cast<uint16_t>(GetValue().Number()) : 0;
  if (index < options->Options.size()) ShowOption(*options, index);
}

void CDropDownBox::ShowOption(const ITEM_OPTION_LIST& options, size_t index) {
  const std::optional<StatusTag> status =
      GetValueType() == VALUE_OPTION ? FindStatusTag(options) : std::nullopt;
  tag_text_color_ = 0;
  tag_fill_ = 0;
  if (status) {
    tag_text_color_ = status->TextColor;
    label_.SetText(status->Text);
  } else if (const std::optional<ColorTag> tag = ParseColorTag(options.Options[index])) {
    tag_text_color_ = tag->TextColor;
    tag_fill_ = tag->Background;
    label_.SetText(tag->Text);
  } else {
    label_.SetText(options.Title ? *options.Title : options.Options[index]);
  }
  ShowStatus(status.has_value());
  RefreshStateColours();
}

void CDropDownBox::ShowStatus(bool status) {
  if (std::exchange(status_shown_, status) != status) ShowBox(!status);
  button_.SetState(status ? ControlState::Hidden : GetState());
}

void CDropDownBox::SetState(ControlState state) {
  const auto alive = KeepAlive();
  if (state != ControlState::Normal) CloseList();
  CReactiveControl::SetState(state);
  ShowStatus(status_shown_);
}

void CDropDownBox::RefreshStateColours() {
  Look look = GetLook();
  if (look == Look::HoverFocus && appearance_.Text[Look::Hover] == 0) look = Look::Focus;
  if (look != Look::HoverFocus && appearance_.Text[look] == 0) look = Look::Normal;
  gfx::Color text = appearance_.Text[look] != 0 ? appearance_.Text[look] : appearance_.Text[Look::Hover];
  gfx::Color fill = appearance_.Fill[look];
  if (look != Look::Disabled) {
    if (tag_text_color_ != 0) text = tag_text_color_;
    if (tag_fill_ != 0) fill = tag_fill_;
  }
  ShowTextColor(label_, text);
  SetBoxColors(appearance_.Outline[look], fill);
}

void CDropDownBox::ToggleList() {
  if (open_) return CloseList();
  const auto alive = KeepAlive();
  // The focus is what tells the box of a click elsewhere.
  if (!HasFocus()) CDesktop::GetInstance().SetFocus(&GetView());
  OpenList();
}

void CDropDownBox::OpenList() {
  if (std::exchange(open_, true)) return;
  gGuiSettled = false;
  list_.SetShown(true);
  list_.GetView().SetY(ChooseListY());
  // The list lies over the neighbours of the box and of its row.
  raised_[0].Raise(GetView().FindControlledAncestor());
  raised_[1].Raise(&GetView());
}

int32_t CDropDownBox::ChooseListY() const {
  const CView& view = GetView();
  const int32_t below = view.GetHeight() + ScaleY(kListGap);
  const CView* row = view.FindControlledAncestor();
  const CView* container = row != nullptr ? row->FindControlledAncestor() : nullptr;
  if (!may_open_above_ || container == nullptr) return below;

  const int32_t height = list_.GetView().GetHeight();
  if (view.GetAbsoluteY() + below + height <= container->GetBounds().Bottom()) return below;
  // With too little room on either side the list covers the box rather than lose rows to the container's
  // edge.
  return std::max(-height - ScaleY(kListGap), container->GetAbsoluteY() - view.GetAbsoluteY());
}

void CDropDownBox::CloseList() {
  if (!std::exchange(open_, false)) return;
  gGuiSettled = true;
  list_.SetShown(false);
  // The order of siblings is also the order in which the arrow keys visit them.
  for (RaisedView& raised : raised_) raised.PutBack();
  GetView().PostEvent(GUI_EVENT_POPUP_CLOSED);
}

void CDropDownBox::OnListEvent(const CONTROL_EVENT& event) {
  const auto alive = KeepAlive();
  CloseList();
  if (event.Code == CONTROL_EVENT_ACTIVATE) Report(event);
}

void CDropDownBox::OnClick(const PointerEvent&) {
  if (IsUsable()) ToggleList();
}

void CDropDownBox::OnPointerUpElsewhere(const PointerEvent& event) {
  if (event.Hit != nullptr && !Contains(event.Hit)) CloseList();
}

bool CDropDownBox::OnKey(ENGINE_ACTION action) {
  if (open_ && (action == ACTION_LEFT || action == ACTION_RIGHT)) {
    CloseList();
    return true;
  }
  if (open_ || action == ACTION_INCREASE || action == ACTION_DECREASE) return list_.OnKey(action);
  if (action != ACTION_SELECT) return CControl::OnKey(action);
  OpenList();
  return true;
}

void CDropDownBox::OnBlur() {
  const auto alive = KeepAlive();
  CReactiveControl::OnBlur();
  CloseList();
}

void CDropDownBox::OnWidthChanged() {
  CControl::OnWidthChanged();
  PlaceParts();
}

void CDropDownBox::OnHeightChanged() {
  CControl::OnHeightChanged();
  PlaceParts();
}
