#include "gui/toolkit/widgets/image_transition.h"

namespace {

constexpr uint32_t kDurationMs = 400;
constexpr int32_t kOpaque = 255;

}  // namespace

CImageTransition::CImageTransition(CView& parent)
    : CReactiveControl(parent),
      back_(Content().CreateChild()),
      front_(Content().CreateChild()),
      animation_(kDurationMs, EaseLinear, [this](double progress) { Step(progress); }, [this] { Finish(); }) {
  back_.SetVisible(false);
}

void CImageTransition::ApplyAttributes(const AttributeList& attributes) {
  CControl::ApplyAttributes(attributes);
  previous_picture_ = appearance_.Pictures[Look::Normal];
  RefreshStateColours();
}

void CImageTransition::RefreshStateColours() {
  ShowPicture(front_, appearance_.Pictures[Look::Normal]);
}

void CImageTransition::SetStyle(TransitionStyle style) {
  Finish();
  style_ = style;
}

void CImageTransition::SetImageId(uint16_t id) {
  Picture& shown = appearance_.Pictures[Look::Normal];
  if (shown.Id != id) previous_picture_ = std::exchange(shown, Picture(id));
  RefreshStateColours();
}

void CImageTransition::StartTransition() {
  Finish();
  ShowPicture(back_, previous_picture_);
  back_.SetVisible(style_ == TransitionStyle::Slide);
  Step(0.0);
  animation_.Start();
}

void CImageTransition::Step(double progress) {
  if (style_ == TransitionStyle::Wipe) {
    front_.SetWidth(Interpolate(0, Content().GetWidth(), progress));
  } else {
    front_.SetX(Interpolate(Content().GetWidth(), 0, progress));
    back_.SetAlpha(static_cast<uint8_t>(kOpaque - Interpolate(0, kOpaque, progress)));
  }
}

void CImageTransition::Finish() {
  animation_.Stop();
  back_.SetVisible(false);
  front_.SetX(0);
  front_.SetWidth(Content().GetWidth());
}

void CImageTransition::OnClick(const PointerEvent&) {
  if (IsUsable() && GetCallbackContext() != nullptr) Report({CONTROL_EVENT_ACTIVATE});
}

void CImageTransition::OnWidthChanged() {
  CControl::OnWidthChanged();
  back_.SetWidth(Content().GetWidth());
  front_.SetWidth(Content().GetWidth());
}

void CImageTransition::OnHeightChanged() {
  CControl::OnHeightChanged();
  back_.SetHeight(Content().GetHeight());
  front_.SetHeight(Content().GetHeight());
}
