// A panel that slides in from the right when the pointer touches its top right corner, and out again when the
// pointer leaves it to the left. It is then hidden until its owner sets its state again.
#pragma once

#include "gui/toolkit/containers/container.h"
#include "gui/toolkit/containers/stack_layout.h"

class CSlideOutContainer : public CContainer {
 public:
  explicit CSlideOutContainer(CView& parent);

  bool IsOpen() const { return open_; }

  void ApplyAttributes(const AttributeList& attributes) override;
  CView& GetContentView() override { return children_; }

  void OnPointerHover(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  bool OnKey(ENGINE_ACTION action) override;
  void OnEvent(GUI_EVENT_CODE code) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  CView* GetPictureView() override { return &children_; }
  void StartSlide(bool open);
  void StepSlide(double progress);
  void EndSlide();

  CView& children_;
  CStackLayout* layout_;
  CAnimation slide_;
  std::optional<int32_t> home_x_;
  bool open_ = false;
};
