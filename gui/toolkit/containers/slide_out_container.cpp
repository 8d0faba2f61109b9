#include "gui/toolkit/containers/slide_out_container.h"

namespace {

constexpr uint32_t kSlideDurationMs = 700;
constexpr int32_t kCornerSize = 20;

}  // namespace

CSlideOutContainer::CSlideOutContainer(CView& parent)
    : CContainer(parent),
      children_(Content().CreateChild()),
      layout_(&InstallLayout<CStackLayout>(children_, Orientation::Vertical)),
      slide_(
          kSlideDurationMs, EaseCubic, [this](double progress) { StepSlide(progress); },
          [this] { EndSlide(); }) {
  children_.SetVisible(false);
}

void CSlideOutContainer::ApplyAttributes(const AttributeList& attributes) {
  CControl::ApplyAttributes(attributes);
  const LayoutValues& values = GetLayoutValues();
  const Axis axis = values.Axis;
  layout_->SetOrientation(values.Axis);
  layout_->SetSpacing(axis.Scale(values.ListStart), axis.Scale(values.ListGap));
  children_.Relayout();
}

void CSlideOutContainer::OnPointerHover(const PointerEvent& event) {
  if (open_ || slide_.IsRunning() || event.X < GetView().GetWidth() - kCornerSize || event.Y > kCornerSize)
    return;
  if (!home_x_) home_x_ = GetView().GetX();
  StartSlide(true);
}

void CSlideOutContainer::OnPointerLeave(const PointerEvent&) {
  const bool to_the_left = CDesktop::GetInstance().GetPointerPosition().X < GetView().GetAbsoluteX();
  if (open_ && !slide_.IsRunning() && to_the_left) StartSlide(false);
}

void CSlideOutContainer::StartSlide(bool open) {
  open_ = open;
  for (CView* child : layout_->GetItems()) CDesktop::GetInstance().AddFocusItem(*child, open);
  slide_.Start();
}

void CSlideOutContainer::StepSlide(double progress) {
  const int32_t outside = *home_x_ + GetView().GetWidth();
  GetView().SetX(open_ ? Interpolate(outside, *home_x_, progress) : Interpolate(*home_x_, outside, progress));
  GetView().SetVisible(true);
  children_.SetVisible(true);
}

void CSlideOutContainer::EndSlide() {
  GetView().SetX(*home_x_);
  if (open_) return;
  GetView().SetVisible(false);
  children_.SetVisible(false);
  CDesktop::GetInstance().GetFocusChain().GetFocusedNode();
}

bool CSlideOutContainer::OnKey(ENGINE_ACTION action) {
  return (action == ACTION_UP || action == ACTION_DOWN) && GiveFocus(FindNeighbor(*DirectionOf(action)));
}

void CSlideOutContainer::OnEvent(GUI_EVENT_CODE code) {
  if (code == GUI_EVENT_KEY_UP || code == GUI_EVENT_KEY_DOWN) {
    OnKey(ActionOfEvent(code));
  } else if (code == GUI_EVENT_FOCUS_GAINED) {
    RememberFocusedChild();
  } else {
    GetView().PostEvent(code);
  }
}

void CSlideOutContainer::OnWidthChanged() {
  CControl::OnWidthChanged();
  FollowContentWidth(children_);
}

void CSlideOutContainer::OnHeightChanged() {
  CControl::OnHeightChanged();
  FollowContentHeight(children_);
}
