// What views look like, and which part of the screen a change of that touches.
#include "gui/toolkit/core/compositor.h"
#include "gui/toolkit/core/view.h"
#include "gui/toolkit/images/image_cache.h"

// Turned with the view about its pivot, and a pixel wider for the smoothed edges.
gfx::Rect CView::Turned(const gfx::Rect& area) const {
  if (rotation_ == 0 || area.IsEmpty()) return area;
  return gfx::RotatedBounds(area, static_cast<float>(rotation_),
                            {absolute_x_ + pivot_.X, absolute_y_ + pivot_.Y})
      .Inset(-1);
}

gfx::Rect CView::OwnExtent() const {
  return Turned(GetBounds().Inset(-shadow_size_));
}

// Children may stick out of a view that does not clip them, as an open list does, and turn with it.
gfx::Rect CView::Extent() const {
  if (!visible_) return {};
  gfx::Rect extent = GetBounds().Inset(-shadow_size_);
  for (const CView* child = clip_children_ ? nullptr : first_child_; child != nullptr;
       child = child->next_sibling_)
    extent = extent.Union(child->Extent());
  return Turned(extent);
}

const gfx::Rect& CView::Reach() {
  if (std::exchange(reach_known_, true)) return reach_;
  reach_ = {};
  if (!visible_) return reach_;
  reach_ = GetBounds().Inset(-shadow_size_);
  for (CView* child = clip_children_ ? nullptr : first_child_; child != nullptr; child = child->next_sibling_)
    reach_ = reach_.Union(child->Reach());
  reach_ = Turned(reach_);
  return reach_;
}

// A view whose reach is not known has no ancestor that counts on it: working an ancestor's out works out the
// reach of every view that it depends on.
void CView::ForgetReach() {
  for (CView* view = this; view != nullptr && view->reach_known_; view = view->parent_)
    view->reach_known_ = false;
}

// Only what the ancestors let through reaches the compositor.
void CView::InvalidateArea(gfx::Rect area) {
  if (area.IsEmpty()) return;
  CView* top = this;
  for (CView* ancestor = parent_; ancestor != nullptr; top = ancestor, ancestor = ancestor->parent_) {
    ancestor->group_image_.reset();
    if (!ancestor->visible_) area = {};
    // A turned view clips its children to its bounds on the screen, after they have turned with it.
    area = ancestor->Turned(area);
    if (ancestor->clip_children_) area = area.Intersection(ancestor->GetBounds());
  }
  CCompositor& compositor = CCompositor::GetInstance();
  if (top == compositor.GetRootView()) compositor.Invalidate(area);
}

// A view that is not on the screen leaves nothing there to redraw: the next paint invalidates what of it
// comes on the screen.
void CView::InvalidateRect() {
  if (painted_) return InvalidateArea(Extent());
  NeedPaint();
  CCompositor::GetInstance().RequestRedraw();
}

void CView::Invalidate() {
  changed_ = true;
  NeedPaint();
  NotifyListeners(kContentChanged);
  CCompositor::GetInstance().RequestRedraw();
}

// For what is painted into the surface. A view has none until it is given something to show.
template <typename Value>
void CView::SetContentProperty(Value& property, Value value) {
  const bool first_content = !needs_surface_ && value != Value{};
  if (property == value && !first_content) return;
  needs_surface_ |= first_content;
  property = std::move(value);
  Invalidate();
}

// For what applies when the surface is composed, and needs no painting.
template <typename Value>
void CView::SetCompositionProperty(Value& property, Value value) {
  if (property == value) return;
  InvalidateRect();
  property = std::move(value);
  ForgetReach();
  InvalidateRect();
}

void CView::SetBackgroundColor(gfx::Color color) {
  SetContentProperty(background_, color);
}

// Only a view that draws has a use for this colour, and such a view has asked for its surface.
void CView::SetForegroundColor(gfx::Color color) {
  if (std::exchange(foreground_, color) != color && needs_surface_) Invalidate();
}

void CView::SetDrawShadow(bool on) {
  SetContentProperty(draw_shadow_, on);
}

void CView::SetDrawOutline(bool on) {
  SetContentProperty(draw_outline_, on);
}

void CView::SetDrawFill(bool on) {
  SetContentProperty(draw_fill_, on);
}

void CView::SetDrawImage(bool on) {
  SetContentProperty(draw_image_, on);
}

void CView::SetImage(SharedImage image) {
  if (!picture_id_ && image == image_) return;
  picture_id_.reset();
  image_ = std::move(image);
  scaled_image_.reset();
  Invalidate();
}

void CView::SetImageById(const EFI_GUID& source, uint16_t id) {
  const PictureId picture{source, id};
  if (picture_id_ == picture) return;
  picture_id_ = picture;
  picture_decoded_ = false;
  image_.reset();
  scaled_image_.reset();
  Invalidate();
}

// The cache decodes each picture once, and keeps it for every view that shows it.
const gfx::Bitmap* CView::GetImage() const {
  if (picture_id_ && !std::exchange(picture_decoded_, true))
    image_ = LoadImageByGuidAndId(picture_id_->Source, picture_id_->Id);
  return image_.get();
}

void CView::SetImagePath(std::string_view path) {
  SetImage(LoadImageByPath(path));
}

void CView::SetImageFromMemory(ByteSpan pixels, const EFI_GUID& key) {
  SetImage(LoadImageFromMemory(pixels, width_, height_, key));
}

void CView::SetScale(float scale) {
  if (std::exchange(scale_, scale) != scale) Invalidate();
}

void CView::SetAlpha(uint8_t alpha) {
  SetCompositionProperty(alpha_, alpha);
}

void CView::SetRotation(int32_t degrees) {
  SetCompositionProperty(rotation_, degrees);
}

void CView::SetPivotX(int32_t x) {
  SetCompositionProperty(pivot_.X, x);
}

void CView::SetPivotY(int32_t y) {
  SetCompositionProperty(pivot_.Y, y);
}

void CView::SetShadowSize(int32_t pixels) {
  SetCompositionProperty(shadow_size_, pixels);
}

void CView::SetClipChildren(bool on) {
  SetCompositionProperty(clip_children_, on);
  NeedPaint(true);
  CCompositor::GetInstance().RequestRedraw();
}

void CView::SetGroupComposite(bool on) {
  SetCompositionProperty(group_composite_, on);
  if (!on) group_image_.reset();
}

void CView::SetColorFilter(std::optional<gfx::ColorMatrix> matrix) {
  SetCompositionProperty(color_filter_, matrix ? std::make_unique<gfx::ColorMatrix>(*matrix) : nullptr);
}
