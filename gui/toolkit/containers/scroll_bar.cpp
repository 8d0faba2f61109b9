#include "gui/toolkit/containers/scroll_bar.h"

#include <algorithm>

#include "gui/toolkit/palette.h"

namespace {

constexpr int32_t kThumbWidth = 3;
constexpr int32_t kThumbFromRight = 10;
constexpr int32_t kShortestThumb = 10;

}  // namespace

CScrollBar::CScrollBar(CView& parent, DragAxes axes)
    : CController(parent), axes_(axes), scroller_(GetView(), axes), thumb_(GetView().CreateChild()) {
  GetView().SetClipChildren(true);
  GetView().SetPointerTarget(true);
  thumb_.SetBackgroundColor(palette::kWhite);
}

void CScrollBar::SetTarget(CView& content) {
  target_ = &content;
  scroller_.SetTarget(content);
  thumb_.BringToFront();
  for (CView* view : {&GetView(), &content}) {
    view->AddListener(kWidthChanged | kHeightChanged, [this] { UpdateLimits(); });
  }
  content.AddListener(kYChanged, [this] { ShowThumb(); });
  UpdateLimits();
}

void CScrollBar::UpdateLimits() {
  if (!target_) return;
  const int32_t least_x = std::min(GetView().GetWidth() - target_->GetWidth(), 0);
  const int32_t least_y = std::min(GetView().GetHeight() - target_->GetHeight(), 0);
  scroller_.SetLimits({least_x, 0}, {least_y, 0});
  // Content that has shrunk or grown, as a row of tabs does in another language, must not stay scrolled out
  // of sight nor leave ground before its start.
  target_->SetPosition(std::clamp(target_->GetX(), least_x, 0), std::clamp(target_->GetY(), least_y, 0));
  ShowThumb();
}

gfx::Rect CScrollBar::GetThumb() const {
  const int64_t visible = GetView().GetHeight();
  const int64_t whole = target_ ? target_->GetHeight() : 0;
  if (axes_ == DragAxes::Horizontal || visible <= 0 || whole <= visible) return {};
  const int64_t length = std::max<int64_t>(visible - (whole - visible) * visible / whole, kShortestThumb);
  const int64_t top = std::min(-visible * target_->GetY() / whole, visible - length);
  return {GetView().GetWidth() - kThumbFromRight, static_cast<int32_t>(top), kThumbWidth,
          static_cast<int32_t>(length)};
}

void CScrollBar::ShowThumb() {
  const gfx::Rect thumb = GetThumb();
  thumb_.SetPosition(thumb.X, thumb.Y);
  thumb_.SetSize(thumb.Width, thumb.Height);
}

void CScrollBar::OnPointerDown(const PointerEvent&) {
  if (!target_) return;
  // The event's own position is local to whichever row was pressed.
  const gfx::Rect grip = GetThumb().Moved(GetView().GetAbsoluteX() + 1, GetView().GetAbsoluteY() + 1);
  const bool on_thumb = grip.Contains(CDesktop::GetInstance().GetPointerPosition());
  scroller_.SetThumbTrack(on_thumb ? GetView().GetHeight() : 0);
  scroller_.OnDragBegin();
}

void CScrollBar::OnPointerUp(const PointerEvent& event) {
  scroller_.OnDragEnd();
  CController::OnPointerUp(event);
}

void CScrollBar::OnEvent(GUI_EVENT_CODE code) {
  switch (code) {
    case GUI_EVENT_TREE_COLLAPSE:
    case GUI_EVENT_TREE_EXPAND:
    case GUI_EVENT_POINTER_ENTER:
    case GUI_EVENT_POINTER_LEAVE:
    case GUI_EVENT_POPUP_CLOSED:
      break;
    default:
      GetView().PostEvent(code);
  }
}
