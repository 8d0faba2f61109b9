// A controller that looks like a rounded box, holds a content view, and can let the pointer drag it.
#pragma once

#include <memory>

#include "gui/toolkit/core/drag.h"
#include "gui/toolkit/core/view.h"

// What a press of the left button starts.
enum class DragMode {
  None,
  Move,  // also brings the view to the front
  Resize,
  Scroll,
};

class CBoxController : public CController {
 public:
  void SetDragMode(DragMode mode);
  bool IsDragging() const { return dragging_; }

  // A view has no surface until it shows something: a class that draws more calls SetNeedsSurface.
  void Draw(gfx::Canvas& canvas) override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  // How far inside the view the box lies, which leaves room for its shadow.
  static constexpr int32_t kBlurRadius = 3;

  explicit CBoxController(CView& parent);

  // The child of the main view that holds the widget's content. It fills the main view from its own
  // position on, and clips.
  CView& Content() const { return content_; }

  // A colour of 0 leaves the current one.
  void SetBoxColors(gfx::Color outline, gfx::Color fill);
  gfx::Color GetOutlineColor() const { return outline_color_; }
  void SetCornerRadius(int32_t radius);

 private:
  void FitContent();

  CView& content_;
  gfx::Color outline_color_ = 0;
  gfx::Color fill_color_ = 0;
  int32_t corner_radius_ = 0;
  DragMode drag_mode_ = DragMode::None;
  std::unique_ptr<DragBehavior> drag_;
  bool dragging_ = false;
};
