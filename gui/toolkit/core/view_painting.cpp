// Painting views into their surfaces, and composing the surfaces into the screen.
#include "gui/toolkit/core/compositor.h"
#include "gui/toolkit/core/view.h"
#include "gui/toolkit/images/scaled_images.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/filters.h"

namespace {

constexpr uint8_t kOpaque = 255;
constexpr int kAlphaShift = 24;
// A setup page lies three views below the frame around it.
constexpr int kCoverDepth = 3;

// Spares the search for frost where none was ever used.
bool gFrostInUse;

uint8_t AlphaOf(gfx::Color color) {
  return static_cast<uint8_t>(color >> kAlphaShift);
}

uint8_t MultiplyAlpha(uint8_t a, uint8_t b) {
  return static_cast<uint8_t>(a * b / kOpaque);
}

gfx::Color Faded(gfx::Color color, uint8_t alpha) {
  return (color << 8 >> 8) | gfx::Color{MultiplyAlpha(AlphaOf(color), alpha)} << kAlphaShift;
}

}  // namespace

// All rectangles are in screen coordinates, and so is the canvas.
struct CView::Composition {
  gfx::Canvas& Canvas;
  gfx::Bitmap& Target;
  gfx::Rect Clip;  // what the ancestors let through: a view outside it is not shown, nor is its subtree
  gfx::Rect Area;  // the part of that which is being composed
  uint8_t Alpha;
  // Frost blurs all that is under it wherever the frosted view lies, so no subtree may be passed by.
  bool Frost = false;
};

// A background alone is filled straight into the screen.
bool CView::IsPlainFill() const {
  return !controller_ && !draw_image_ && !keep_content_ && !color_filter_;
}

gfx::Bitmap* CView::GetSurface() {
  needs_surface_ = keep_content_ = true;
  NeedPaint();
  if (!surface_) surface_ = gfx::Bitmap::Create(width_, height_);
  return surface_ ? &*surface_ : nullptr;
}

void CView::DiscardSurface() {
  if (!std::exchange(painted_, false)) return;
  changed_ |= surface_.has_value();
  surface_.reset();
  scaled_image_.reset();
  group_image_.reset();
  for (CView* child = first_child_; child != nullptr; child = child->next_sibling_) child->DiscardSurface();
}

void CView::NeedPaint(bool whole) {
  paint_whole_ |= whole;
  for (CView* view = this; view != nullptr && !view->paint_pending_; view = view->parent_)
    view->paint_pending_ = true;
}

void CView::SetNeedsSurface(bool on) {
  needs_surface_ = on;
  NeedPaint();
}

// The flags are cleared first, so that what a controller's drawing changes is painted by the next paint.
void CView::PaintWithin(const gfx::Rect& clip, bool whole) {
  whole |= std::exchange(paint_whole_, false);
  if (!std::exchange(paint_pending_, false) && !whole) return;
  if (!visible_ || !GetBounds().Intersects(clip)) return DiscardSurface();
  // Nothing of a view is invalidated while it is off the screen, so what it shows is when it comes back. What
  // brings it back (a move, a size, being shown) has marked its subtree for this paint.
  const bool returns = !std::exchange(painted_, true);
  if (needs_surface_ && std::exchange(changed_, false)) {
    PaintSurface();
    group_image_.reset();
    InvalidateArea(OwnExtent());
  } else if (needs_surface_ && returns) {
    InvalidateArea(OwnExtent());
  }
  const gfx::Rect inner = clip_children_ ? clip.Intersection(GetBounds()) : clip;
  for (CView* child = first_child_; child != nullptr; child = child->next_sibling_)
    child->PaintWithin(inner, whole);
}

void CView::PaintSurface() {
  if (IsPlainFill()) return surface_.reset();
  const bool fresh = !surface_;
  if (fresh) surface_ = gfx::Bitmap::Create(width_, height_);
  if (!surface_) return;

  gfx::Canvas canvas(*surface_);
  if (keep_content_) {
    canvas.Fill(background_);
  } else if (!fresh || background_ != 0) {
    surface_->Clear(background_);
  }
  if (scale_ != 1.0f) canvas.Scale(scale_, scale_);
  const gfx::Bitmap* image = draw_image_ ? GetImage() : nullptr;
  if (image != nullptr) DrawImage(canvas);
  if (controller_) controller_->Draw(canvas);
  surface_->SetOpaque(AlphaOf(background_) == kOpaque ||
                      (image != nullptr && image->IsOpaque() && scale_ == 1.0f));
}

void CView::DrawImage(gfx::Canvas& canvas) {
  scaled_image_ = scale_ == 1.0f ? ScaleImage(image_, width_, height_) : nullptr;
  if (scaled_image_) return canvas.DrawBitmap(*scaled_image_, gfx::Point{0, 0});
  canvas.DrawBitmap(*image_, surface_->Bounds());
}

void CView::SetFrosted(bool on) {
  if (std::exchange(frosted_, on) != on) CCompositor::GetInstance().InvalidateScreen();
  gFrostInUse |= on;
}

bool CView::ShowsFrost() const {
  if (!gFrostInUse || !visible_) return false;
  for (const CView* child = first_child_; child != nullptr; child = child->next_sibling_) {
    if (child->ShowsFrost()) return true;
  }
  return frosted_;
}

// Whether nothing that lies behind this view shows in the area. A view may hide it with what it shows
// itself, or with what one of its children shows: the search looks `depth` generations down, as far as the
// pages lie in the frames that hold them.
bool CView::Covers(const gfx::Rect& area, int depth) const {
  if (!visible_ || alpha_ != kOpaque || rotation_ != 0 || color_filter_ || frosted_ ||
      !GetBounds().Contains(area))
    return false;
  if (surface_ ? surface_->IsOpaque() : IsPlainFill() && AlphaOf(background_) == kOpaque) return true;
  if (depth == 0 || group_composite_) return false;
  for (const CView* child = last_child_; child != nullptr; child = child->previous_sibling_) {
    if (child->Covers(area, depth - 1)) return true;
  }
  return false;
}

void CView::Composite(gfx::Bitmap& screen, const gfx::Rect& area) {
  gfx::Canvas canvas(screen);
  canvas.ClipRect(area);
  Compose({canvas, screen, screen.Bounds(), area, kOpaque, ShowsFrost()});
}

void CView::Compose(Composition composition) {
  if (!visible_) return;
  if (frosted_) gfx::BoxBlur21(composition.Target);
  if (!composition.Frost && !Reach().Intersects(composition.Area)) return;
  const gfx::Rect bounds = GetBounds();
  composition.Alpha = MultiplyAlpha(composition.Alpha, alpha_);
  if (!bounds.Intersects(composition.Clip) || composition.Alpha == 0) return;
  if (clip_children_) {
    composition.Clip = composition.Clip.Intersection(bounds);
    composition.Area = composition.Area.Intersection(bounds);
    if (composition.Area.IsEmpty()) return;
  }

  gfx::Canvas& canvas = composition.Canvas;
  const bool changes_canvas = clip_children_ || rotation_ != 0;
  if (changes_canvas) canvas.Save();
  if (clip_children_) canvas.ClipRect(bounds);
  if (rotation_ != 0) {
    canvas.Rotate(static_cast<float>(rotation_), {absolute_x_ + pivot_.X, absolute_y_ + pivot_.Y});
    // Once turned, any part may land in the area, to which the canvas still clips.
    composition.Area = composition.Clip;
  }
  if (!group_composite_) {
    ComposeContent(composition);
  } else if (bounds.Intersects(composition.Area)) {
    if (!group_image_) BuildGroupImage();
    if (group_image_)
      canvas.DrawBitmap(*group_image_, gfx::Point{absolute_x_, absolute_y_}, {.Alpha = composition.Alpha});
  }
  if (changes_canvas) canvas.Restore();
}

void CView::ComposeContent(const Composition& composition) {
  // Pages lie on top of each other, so composing starts at the topmost child that hides all behind it.
  CView* cover = composition.Alpha == kOpaque ? last_child_ : nullptr;
  while (cover != nullptr && !cover->Covers(composition.Area, kCoverDepth)) cover = cover->previous_sibling_;

  if (cover == nullptr && GetBounds().Intersects(composition.Area)) {
    if (surface_) {
      composition.Canvas.DrawBitmap(*surface_, gfx::Point{absolute_x_, absolute_y_},
                                    {composition.Alpha, color_filter_.get()});
    } else if (IsPlainFill() && background_ != 0) {
      composition.Canvas.FillRect(GetBounds(), Faded(background_, composition.Alpha));
    }
  }
  for (CView* child = cover != nullptr ? cover : first_child_; child != nullptr; child = child->next_sibling_)
    child->Compose(composition);
}

void CView::BuildGroupImage() {
  group_image_ = gfx::Bitmap::Create(width_, height_);
  if (!group_image_) return;
  gfx::Canvas canvas(*group_image_);
  canvas.Translate(-absolute_x_, -absolute_y_);
  ComposeContent({canvas, *group_image_, GetBounds(), GetBounds(), kOpaque, ShowsFrost()});
}
