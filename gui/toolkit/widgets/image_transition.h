// A picture that makes way for the next one in a short transition.
#pragma once

#include "gui/toolkit/widgets/control.h"

enum class TransitionStyle {
  Slide,  // the new picture comes in from the right while the old one fades
  Wipe,   // the new picture grows from the left edge
};

class CImageTransition : public CReactiveControl {
 public:
  explicit CImageTransition(CView& parent);

  void SetStyle(TransitionStyle style);
  // Shows the picture at once; StartTransition then plays the change from the picture before it.
  void SetImageId(uint16_t id);
  void StartTransition();

  void ApplyAttributes(const AttributeList& attributes) override;
  void RefreshStateColours() override;

  void OnClick(const PointerEvent& event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void Step(double progress);
  void Finish();

  CView& back_;
  CView& front_;
  Picture previous_picture_;
  TransitionStyle style_ = TransitionStyle::Slide;
  CAnimation animation_;
};
