/*
 * Draws a rounded box with optional shadow, fill and outline, and turns pointer presses into
 * drags. SetDragMode picks the behaviour object that the press handler begins and the release
 * handler ends; without one, both events go to the base controller. Size changes of the main view
 * pass through FitContent, which keeps the content child filling the space from its own position
 * on.
 */
#include "gui/toolkit/widgets/box_controller.h"

#include <algorithm>

#include "gui/toolkit/palette.h"
#include "platform/gfx/canvas.h"

namespace {

std::unique_ptr<DragBehavior> MakeDragBehavior(DragMode mode, CView& target) {
  switch (mode) {
    case DragMode::Move:
      return std::make_unique<CDragHelper>(target, DragAxes::Both);
    case DragMode::Resize:
      return std::make_unique<CDragTracker>(target, DragAxes::Both);
    case DragMode::Scroll:
      return std::make_unique<CKineticScroller>(target, DragAxes::Both);
    case DragMode::None:
      break;
  }
  return nullptr;
}

}  // namespace

CBoxController::CBoxController(CView& parent) : CController(parent), content_(GetView().CreateChild()) {
  content_.SetClipChildren(true);
}

void CBoxController::SetDragMode(DragMode mode) {
  if (mode == drag_mode_) return;
  drag_mode_ = mode;
  drag_ = MakeDragBehavior(mode, GetView());
  // The behaviour that was dragging has just been replaced, so no drag can still be running.
  dragging_ = false;
}

void CBoxController::SetBoxColors(gfx::Color outline, gfx::Color fill) {
  if (outline == 0) outline = outline_color_;
  if (fill == 0) fill = fill_color_;
  // Compared after the zeros are filled in, so a call with two zeros ends here without a repaint.
  if (outline == outline_color_ && fill == fill_color_) return;
  outline_color_ = outline;
  fill_color_ = fill;
  if (GetView().GetDrawOutline() || GetView().GetDrawFill()) GetView().Invalidate();
}

void CBoxController::SetCornerRadius(int32_t radius) {
  if (radius == corner_radius_) return;
  corner_radius_ = radius;
  GetView().Invalidate();
}

void CBoxController::Draw(gfx::Canvas& canvas) {
  const CView& view = GetView();
  // A view of 100 by 40 gets a box of 94 by 34; one that is 6 pixels wide or less has no room for
  // a box.
  const gfx::Rect box = gfx::Rect{0, 0, view.GetWidth(), view.GetHeight()}.Inset(kBlurRadius);
  if (box.IsEmpty()) return;
  if (view.GetDrawShadow()) canvas.DrawShadow(box, corner_radius_, kBlurRadius - 2, palette::kBlack);
  // The outline goes last, because an opaque fill would cover it.
  if (view.GetDrawFill()) canvas.FillRoundRect(box, corner_radius_, fill_color_);
  if (view.GetDrawOutline()) canvas.StrokeRoundRect(box, corner_radius_, outline_color_);
}

void CBoxController::OnPointerDown(const PointerEvent& event) {
  if (!drag_) return CController::OnPointerDown(event);
  if (drag_mode_ == DragMode::Move) GetView().BringToFront();
  dragging_ = true;
  drag_->OnDragBegin();
}

void CBoxController::OnPointerUp(const PointerEvent& event) {
  // Cleared before OnDragEnd, so code that runs from there already sees IsDragging() as false.
  dragging_ = false;
  if (drag_) drag_->OnDragEnd();
  // The container learns of a move from the release.
  if (drag_mode_ == DragMode::None || drag_mode_ == DragMode::Move) CController::OnPointerUp(event);
}

void CBoxController::OnWidthChanged() {
  FitContent();
}

void CBoxController::OnHeightChanged() {
  FitContent();
}

// Both at once: a main view that fits itself to its content would otherwise undo half of a resize.
void CBoxController::FitContent() {
  // The floor of 0 matters when the content starts outside the view: at X 60 in a view 50 wide,
  // the difference would be -10.
  content_.SetSize(std::max(GetView().GetWidth() - content_.GetX(), 0),
                   std::max(GetView().GetHeight() - content_.GetY(), 0));
}
