/*
 * Makes a captioned control act as a push button. A click, the select key or, if so configured,
 * the focus leads to OnActivate, which calls the callback and then recolours the button. Hover and
 * focus reports go through ReportIfAble, so they are sent only while the button can report.
 */
#include "gui/toolkit/widgets/button.h"

void CButton::ApplyAttributes(const AttributeList& attributes) {
  CCaptionedControl::ApplyAttributes(attributes);
  attributes.Read(ATTR_ACTIVATE_ON_FOCUS, activate_on_focus_);
  attributes.Read(ATTR_ACTIVATE_UNFOCUSABLE, activate_unfocusable_);
  attributes.Read(ATTR_HOVER_REPORT, hover_report_);
}

void CButton::RefreshStateColours() {
  CControl::RefreshStateColours();
  ShowSurface();
  ShowTextColor(text_, IsOnlySelected() ? appearance_.SelectedText : appearance_.Text[GetLook()]);
  ShowIcon(IsOnlySelected() ? Look::Focus : GetLook());
}

void CButton::OnActivate() {
  // The callback may destroy the button, and RefreshStateColours still needs it afterwards.
  const auto alive = KeepAlive();
  // Lets the page put away its tool-tip first.
  ReportHover(CONTROL_EVENT_POINTER_LEAVE);
  // A direct test instead of ReportIfAble, because that would refuse a button that is not
  // focusable, even with activate_unfocusable_ set.
  if (GetCallbackContext() != nullptr && (GetView().IsFocusable() || activate_unfocusable_)) {
    Report({CONTROL_EVENT_ACTIVATE});
  }
  RefreshStateColours();
}

void CButton::OnClick(const PointerEvent&) {
  // With activate_on_focus_ set, activation belongs to OnFocus, and a click must not add a second
  // one.
  if (IsUsable() && !activate_on_focus_) OnActivate();
}

void CButton::OnFocus() {
  const auto alive = KeepAlive();
  CControl::OnFocus();
  if (!activate_on_focus_) {
    ReportIfAble({CONTROL_EVENT_FOCUS_GAINED});
  } else if (IsUsable()) {
    OnActivate();
  }
  RefreshStateColours();
}

void CButton::OnBlur() {
  const auto alive = KeepAlive();
  CControl::OnBlur();
  ClearHover();
  ReportHover(CONTROL_EVENT_POINTER_LEAVE);
  ReportIfAble({CONTROL_EVENT_FOCUS_LOST});
  RefreshStateColours();
}

void CButton::ShowAsFocused(bool shown) {
  if (HasFocus() == shown) return;
  // Sets the flag alone: unlike OnFocus, this posts no event and reports nothing.
  SetFocusFlag(shown);
  RefreshStateColours();
}

void CButton::OnPointerEntered(const PointerEvent& event) {
  CCaptionedControl::OnPointerEntered(event);
  ReportHover(CONTROL_EVENT_POINTER_ENTER);
}

void CButton::OnPointerLeft(const PointerEvent& event) {
  CCaptionedControl::OnPointerLeft(event);
  ReportHover(CONTROL_EVENT_POINTER_LEAVE);
}

void CButton::ReportHover(CONTROL_EVENT_CODE code) {
  if (hover_report_) ReportIfAble({code});
}

CButton& CreatePartButton(CView& parent, std::function<void()> on_click) {
  CButton& button = Create<CButton>(parent);
  // OnActivate and CanReport refuse a null context, so the button serves as its own; the callback
  // ignores it.
  button.SetCallbackContext(&button);
  button.SetCallback([on_click = std::move(on_click)](void*, CONTROL_EVENT& event) {
    if (event.Code == CONTROL_EVENT_ACTIVATE) on_click();
  });
  return button;
}
