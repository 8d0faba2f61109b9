#include "gui/toolkit/core/pointer_dispatcher.h"

namespace {

PointerEvent EventFor(const CView& receiver, gfx::Point position, CView* hit) {
  return {position.X - receiver.GetAbsoluteX(), position.Y - receiver.GetAbsoluteY(), hit};
}

bool IsNear(gfx::Point a, gfx::Point b) {
  constexpr int32_t kClickTolerance = 20;
  return std::abs(a.X - b.X) <= kClickTolerance && std::abs(a.Y - b.Y) <= kClickTolerance;
}

}  // namespace

CView* CPointerDispatcher::HitTest(gfx::Point position) const {
  return root_ ? root_->HitTest(position) : nullptr;
}

void CPointerDispatcher::OnPointerMove(gfx::Point position) {
  press_position_.reset();
  const Ref<CView> hit = HitTest(position);
  if (const Ref<CView> left = hovered_.Get(); left && left.Get() != hit.Get()) {
    hovered_ = nullptr;
    left->OnPointerLeave(EventFor(*left, position, left.Get()));
  }
  if (const Ref<CView> pressed = pressed_.Get()) {
    pressed->OnPointerDrag(EventFor(*pressed, position, hit.Get()));
  } else if (hit) {
    hovered_ = hit.Get();
    hit->OnPointerHover(EventFor(*hit, position, hit.Get()));
  }
}

void CPointerDispatcher::OnLeftButtonDown(gfx::Point position) {
  const Ref<CView> hit = HitTest(position);
  if (!hit) return;
  pressed_ = hit.Get();
  press_position_ = position;
  hit->OnPointerDown(EventFor(*hit, position, hit.Get()));
}

// Each handler may rebuild the page, after which the views concerned get nothing more.
void CPointerDispatcher::OnLeftButtonUp(gfx::Point position) {
  const Weak<CView> pressed = std::exchange(pressed_, nullptr);
  const auto press_position = std::exchange(press_position_, std::nullopt);
  if (!pressed) return;
  const Weak<CView> hit = HitTest(position);
  const auto send = [&](CView* receiver, void (CView::*handler)(const PointerEvent&), const CView* origin) {
    const Ref<CView> held_hit = hit.Get();
    if (receiver != nullptr)
      (receiver->*handler)(EventFor(origin != nullptr ? *origin : *receiver, position, hit.Get()));
  };

  CView* focused = focus_chain_.FindItem(FocusDirection::Current);
  const bool focus_is_elsewhere = focused != nullptr && focused != pressed.Get();
  if (focus_is_elsewhere) send(focused, &CView::OnPointerUpElsewhere, hit.Get());
  send(pressed.Get(), &CView::OnPointerUp, nullptr);
  if (!press_position || !IsNear(*press_position, position)) return;
  if (focus_is_elsewhere) focus_chain_.SetFocus(pressed.Get());
  send(pressed.Get(), &CView::OnClick, nullptr);
}

void CPointerDispatcher::CancelPress() {
  press_position_.reset();
  OnLeftButtonUp({});
}

// No view answers the right button, but it drags like the left one.
void CPointerDispatcher::OnRightButtonDown(gfx::Point position) {
  pressed_ = HitTest(position);
}

void CPointerDispatcher::OnRightButtonUp() {
  pressed_ = nullptr;
}

void CPointerDispatcher::OnMiddleButtonDown(gfx::Point position) {
  if (const Ref<CView> hit = HitTest(position)) hit->OnMiddleButton(EventFor(*hit, position, hit.Get()));
}

void CPointerDispatcher::ResetHover() {
  if (const Ref<CView> left = std::exchange(hovered_, nullptr).Get())
    left->OnPointerLeave({.Hit = left.Get()});
}
