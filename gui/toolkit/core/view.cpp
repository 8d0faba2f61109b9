// The view tree: ownership, order, focus search and listeners.
#include "gui/toolkit/core/view.h"

namespace {

using Step = CView* (CView::*)() const;

// Looks depth first in one direction: at the view itself, then below its focus entry, then among
// its children from the end where the direction starts. A hidden view is skipped with its whole
// branch, while a disabled one is only passed over itself. The walk does not climb to the parent
// of start, and a null start finds nothing.
CView* FindFocusable(CView* start, Step next, Step descend) {
  for (CView* view = start; view != nullptr; view = (view->*next)()) {
    if (!view->IsVisible()) continue;
    if (view->GetController() != nullptr && view->IsFocusable() && view->IsEnabled()) return view;
    for (CView* below : {view->GetFocusEntry(), (view->*descend)()}) {
      if (CView* found = FindFocusable(below, next, descend)) return found;
    }
  }
  return nullptr;
}

void MarkSelected(CView* view, bool selected) {
  if (view == nullptr) return;
  view->SetSelected(selected);
  if (CController* controller = view->GetController()) controller->SyncSelectedFlag();
}

}  // namespace

Ref<CView> CView::CreateRoot() {
  return new CView;
}

CView::~CView() {
  // The controller and the layout are destroyed while the children are still linked.
  listeners_.clear();
  controller_.reset();
  layout_.reset();
  while (CView* child = last_child_) {
    Unlink(*child);
    // Someone else may hold a reference to the child, which must not keep a pointer to this dying
    // view.
    child->parent_ = nullptr;
    child->Release();
  }
}

CView& CView::CreateChild() {
  CView& child = *new CView;
  // This is the parent's reference, which RemoveChild or the destructor gives back.
  child.AddRef();
  Link(child, nullptr);
  child.parent_ = this;
  child.foreground_ = foreground_;
  // Set before UpdateAbsolutePosition, which counts from this view, or from the parent if it is
  // null.
  child.position_reference_ = child_origin_;
  child.UpdateAbsolutePosition();
  // The child waits for its first paint from the start, which the walk up from it would take for the
  // whole chain's.
  NeedPaint();
  return child;
}

// A null sibling puts the child last, which is on top. The parent pointer and the reference count
// are left to the caller, so that reordering can unlink and link again without touching them.
void CView::Link(CView& child, CView* before) {
  child.next_sibling_ = before;
  child.previous_sibling_ =
      std::exchange(before != nullptr ? before->previous_sibling_ : last_child_, &child);
  (child.previous_sibling_ != nullptr ? child.previous_sibling_->next_sibling_ : first_child_) = &child;
  ++child_count_;
  ForgetReach();
}

void CView::Unlink(CView& child) {
  (child.previous_sibling_ != nullptr ? child.previous_sibling_->next_sibling_ : first_child_) =
      child.next_sibling_;
  (child.next_sibling_ != nullptr ? child.next_sibling_->previous_sibling_ : last_child_) =
      child.previous_sibling_;
  child.next_sibling_ = child.previous_sibling_ = nullptr;
  --child_count_;
  ForgetReach();
}

void CView::RemoveChild(CView& child) {
  if (child.parent_ != this) return;
  child.InvalidateRect();
  Unlink(child);
  child.parent_ = nullptr;
  if (focus_entry_.Get() == &child) focus_entry_ = nullptr;
  // The layout is told when the child is off the list but still alive, since the Release below may
  // destroy it.
  if (layout_) layout_->OnChildRemoved(*this, child);
  child.Release();
}

void CView::BringToFront() {
  if (parent_ != nullptr && next_sibling_ != nullptr) {
    parent_->Unlink(*this);
    parent_->Link(*this, nullptr);
    InvalidateRect();
  }
  // Sent even if the view was on top already.
  NotifyListeners(kBroughtToFront);
}

void CView::SendToBack() {
  if (parent_ == nullptr || previous_sibling_ == nullptr) return;
  parent_->Unlink(*this);
  // The first child is read after Unlink, so it is one of the others.
  parent_->Link(*this, parent_->first_child_);
  InvalidateRect();
}

void CView::MoveBefore(CView& sibling) {
  // Placed before itself, the view would end up linked to itself.
  if (parent_ == nullptr || sibling.parent_ != parent_ || &sibling == this) return;
  parent_->Unlink(*this);
  parent_->Link(*this, &sibling);
  InvalidateRect();
}

CView* CView::FindViewById(uintptr_t id) {
  // Ids start as 0, so a search for 0 finds the first view that was given no other.
  if (id_ == id) return this;
  for (CView* child = first_child_; child != nullptr; child = child->next_sibling_) {
    if (CView* found = child->FindViewById(id)) return found;
  }
  return nullptr;
}

CView* CView::FindNextFocusable(CView* start) {
  return FindFocusable(start, &CView::GetNextSibling, &CView::GetFirstChild);
}

CView* CView::FindPreviousFocusable(CView* start) {
  return FindFocusable(start, &CView::GetPreviousSibling, &CView::GetLastChild);
}

void CView::UpdateSelection() {
  if (!track_selection_) return;
  MarkSelected(selected_view_.Get(), false);
  // Follows the focus entries to their end: if this view leads to A, and A to B, which has none, B
  // is selected. A view that is its own entry also ends the walk.
  CView* last = GetFocusEntry();
  while (last != nullptr && last->GetFocusEntry() != nullptr && last->GetFocusEntry() != last)
    last = last->GetFocusEntry();
  selected_view_ = last;
  MarkSelected(last, true);
}

CUpdateListener& CView::AddListener(uint32_t changes, std::function<void()> on_update) {
  listeners_.push_back({changes, new CUpdateListener(std::move(on_update))});
  return *listeners_.back().Update;
}

void CView::RemoveListener(const CUpdateListener& listener) {
  std::erase_if(listeners_, [&](const Listener& entry) { return entry.Update.Get() == &listener; });
}

void CView::NotifyListeners(uint32_t changes) {
  for (const Listener& listener : listeners_) {
    // This only queues the update, so no callback can alter the list during the loop.
    // kBroughtToFront is 17 and kLaidOut is 18; they share the bit 16, so a listener for one also
    // hears the other.
    if ((listener.Changes & changes) != 0) listener.Update->RequestUpdate();
  }
}
