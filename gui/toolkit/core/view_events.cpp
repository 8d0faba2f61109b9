// How input and events travel through the view tree.
#include "gui/toolkit/core/view.h"

// False without a controller. The handler may take this view off its page, so it is held across the call.
template <typename Call>
bool CView::CallController(Call call) {
  // The result tells whether there was a controller to call, not what it did with the call. The
  // pointer handlers use it to decide whether to go on to the parent.
  if (!controller_) return false;
  const Ref<CView> alive = this;
  call(*controller_);
  return true;
}

// Children are asked from the topmost down. One that is hit but is no pointer target is dropped,
// and the search goes on to the siblings behind it. A view that clips asks its children only when
// the point is inside its own bounds; without clipping, a child that sticks out can still be hit.
CView* CView::HitTest(gfx::Point point) {
  if (!visible_) return nullptr;
  const bool inside = ContainsPoint(point);
  for (CView* child = inside || !clip_children_ ? last_child_ : nullptr; child != nullptr;
       child = child->previous_sibling_) {
    CView* hit = child->HitTest(point);
    if (hit != nullptr && hit->pointer_target_) return hit;
  }
  return inside ? this : nullptr;
}

// The search starts at the parent, so a view's own controller never receives what the view posts.
CView* CView::FindControlledAncestor() const {
  CView* ancestor = parent_;
  while (ancestor != nullptr && !ancestor->controller_) ancestor = ancestor->parent_;
  return ancestor;
}

bool CView::HandleKey(ENGINE_ACTION action) {
  // Stays false without a controller, so the caller sees the key as unused.
  bool used = false;
  CallController([&](CController& controller) { used = controller.OnKey(action); });
  return used;
}

void CView::HandleEvent(GUI_EVENT_CODE code) {
  CallController([&](CController& controller) { controller.OnEvent(code); });
}

void CView::PostEvent(GUI_EVENT_CODE code) {
  if (CView* ancestor = FindControlledAncestor()) ancestor->HandleEvent(code);
}

void CView::BroadcastEvent(GUI_EVENT_CODE code) {
  const Ref<CView> alive = this;
  HandleEvent(code);
  // The list is taken after this view's own handler has run, so it includes children which that
  // handler made. Handlers further down may remove siblings, and weak references let the loop skip
  // those that died.
  std::vector<Weak<CView>> children;
  for (CView* child = first_child_; child != nullptr; child = child->next_sibling_)
    children.emplace_back(child);
  for (const Weak<CView>& child : children) {
    if (child) child->BroadcastEvent(code);
  }
}

void CView::Focus() {
  CallController([](CController& controller) { controller.OnFocus(); });
}

void CView::Blur() {
  CallController([](CController& controller) { controller.OnBlur(); });
}

void CView::OnTimer() {
  CallController([](CController& controller) { controller.OnTimer(); });
}

void CView::OnPointerDown(const PointerEvent& event) {
  // The first view with a controller, going up from this one, gets the event, and it climbs no
  // further. The reference held during the call is gone by now and the view may be too, so nothing
  // here may touch a member before returning.
  if (CallController([&](CController& controller) { controller.OnPointerDown(event); })) return;
  if (parent_ != nullptr) parent_->OnPointerDown(event);
}

void CView::OnPointerUp(const PointerEvent& event) {
  if (CallController([&](CController& controller) { controller.OnPointerUp(event); })) return;
  if (parent_ != nullptr) parent_->OnPointerUp(event);
}

void CView::OnPointerUpElsewhere(const PointerEvent& event) {
  if (CallController([&](CController& controller) { controller.OnPointerUpElsewhere(event); })) return;
  if (parent_ != nullptr) parent_->OnPointerUpElsewhere(event);
}

void CView::OnPointerHover(const PointerEvent& event) {
  if (CallController([&](CController& controller) { controller.OnPointerHover(event); })) return;
  if (parent_ != nullptr) parent_->OnPointerHover(event);
}

void CView::OnPointerLeave(const PointerEvent& event) {
  if (CallController([&](CController& controller) { controller.OnPointerLeave(event); })) return;
  if (parent_ != nullptr) parent_->OnPointerLeave(event);
}

void CView::OnClick(const PointerEvent& event) {
  // A click does not climb: without a controller on this very view it is dropped, as are the
  // middle button and dragging.
  CallController([&](CController& controller) { controller.OnClick(event); });
}

void CView::OnMiddleButton(const PointerEvent& event) {
  CallController([&](CController& controller) { controller.OnMiddleButton(event); });
}

void CView::OnPointerDrag(const PointerEvent& event) {
  CallController([&](CController& controller) { controller.OnPointerDrag(event); });
}
