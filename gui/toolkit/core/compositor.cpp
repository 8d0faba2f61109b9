/*
 * Gathers damaged areas as rectangles within the back buffer, then paints, composes and copies
 * them in one update. Nothing is gathered or drawn until a root view has been set with a buffer of
 * its size.
 */
#include "gui/toolkit/core/compositor.h"

#include "gui/toolkit/core/frame_buffer.h"

namespace {

constexpr size_t kMostDirtyRectangles = 40;

}  // namespace

CCompositor& CCompositor::GetInstance() {
  static CCompositor compositor;
  return compositor;
}

bool CCompositor::SetRootView(CView* root) {
  back_buffer_ = root != nullptr ? gfx::Bitmap::Create(root->GetWidth(), root->GetHeight()) : std::nullopt;
  // Without a buffer the root goes too: the other methods check only the root before they use the
  // buffer.
  root_ = back_buffer_ ? root : nullptr;
  dirty_.clear();
  RequestRedraw();
  InvalidateScreen();
  return root_.Get() == root;
}

void CCompositor::Invalidate(gfx::Rect area) {
  if (!root_) return;
  area = area.Intersection(back_buffer_->Bounds());
  if (area.IsEmpty()) return;
  for (size_t i = 0; i < dirty_.size();) {
    if (dirty_[i].Contains(area)) return;
    if (!dirty_[i].Intersects(area)) {
      ++i;
      continue;
    }
    // The union may reach rectangles that neither part did.
    area = area.Union(dirty_[i]);
    dirty_.erase(dirty_.begin() + static_cast<ptrdiff_t>(i));
    i = 0;
  }
  dirty_.push_back(area);
  // The 41st rectangle turns the list into a single one that covers the screen.
  if (dirty_.size() > kMostDirtyRectangles) InvalidateScreen();
}

void CCompositor::InvalidateScreen() {
  if (root_) dirty_ = {back_buffer_->Bounds()};
}

void CCompositor::Update() {
  if (!root_) return;
  // Cleared before painting, so a redraw requested meanwhile waits for the next update, while
  // areas invalidated meanwhile are still presented in this one.
  if (std::exchange(redraw_pending_, false)) root_->Paint();
  if (!dirty_.empty()) Present();
}

void CCompositor::Present() {
  // Frost blurs the back buffer in place, which is right only when all of it is fresh.
  if (root_->ShowsFrost()) InvalidateScreen();
  for (const gfx::Rect& area : dirty_) root_->Composite(*back_buffer_, area);
  CFrameBuffer::GetInstance().BltRectangles(dirty_, *back_buffer_);
  dirty_.clear();
  ++frames_presented_;
}
