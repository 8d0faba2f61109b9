#include "gui/toolkit/core/controller.h"

#include "gui/toolkit/core/view.h"

CController::CController(CView& parent) : view_(parent.CreateChild()) {
  view_.controller_.reset(this);
}

void CController::OnPointerDown(const PointerEvent& event) {
  if (CView* parent = view_.GetParent()) parent->OnPointerDown(event);
}

void CController::OnPointerUp(const PointerEvent& event) {
  if (CView* parent = view_.GetParent()) parent->OnPointerUp(event);
}

void CController::OnPointerUpElsewhere(const PointerEvent& event) {
  if (CView* parent = view_.GetParent()) parent->OnPointerUpElsewhere(event);
}

void CController::OnClick(const PointerEvent& event) {
  if (CView* parent = view_.GetParent()) parent->OnClick(event);
}

void CController::OnMiddleButton(const PointerEvent& event) {
  if (CView* parent = view_.GetParent()) parent->OnMiddleButton(event);
}

void CController::OnPointerHover(const PointerEvent& event) {
  if (CView* parent = view_.GetParent()) parent->OnPointerHover(event);
}

void CController::OnPointerLeave(const PointerEvent& event) {
  if (CView* parent = view_.GetParent()) parent->OnPointerLeave(event);
}
