// The behaviour of a view: a controller draws into its view and answers the input that reaches it.
//
// A controller makes its own view and belongs to it, so a Ref to the view keeps the controller and everything
// below it alive. A view destroys its controller first, while its children still exist.
#pragma once

#include <utility>

#include "engine/input.h"
#include "gui/toolkit/core/events.h"

namespace gfx {
class Canvas;
}

// Stands in for run-time type information: only its address counts.
struct CLASS_DESCRIPTOR {
  const char16_t* Name;
};

class CController {
 public:
  CController(const CController&) = delete;
  virtual ~CController() = default;

  CView& GetView() const { return view_; }

  virtual void Draw(gfx::Canvas&) {}

  // These pass the event to the parent view, except for a drag.
  virtual void OnPointerDown(const PointerEvent& event);
  virtual void OnPointerUp(const PointerEvent& event);
  virtual void OnPointerUpElsewhere(const PointerEvent& event);
  virtual void OnClick(const PointerEvent& event);
  virtual void OnMiddleButton(const PointerEvent& event);
  virtual void OnPointerHover(const PointerEvent& event);
  virtual void OnPointerLeave(const PointerEvent& event);
  virtual void OnPointerDrag(const PointerEvent&) {}

  // True when the key was used.
  virtual bool OnKey(ENGINE_ACTION) { return false; }
  virtual void OnFocus() {}
  virtual void OnBlur() {}
  virtual void OnXChanged() {}
  virtual void OnYChanged() {}
  virtual void OnWidthChanged() {}
  virtual void OnHeightChanged() {}
  virtual void OnTimer() {}
  virtual void OnEvent(GUI_EVENT_CODE) {}
  virtual void SyncSelectedFlag() {}

  bool IsKindOf(const CLASS_DESCRIPTOR& descriptor) const { return descriptor_ == &descriptor; }
  // Null for a controller that is no widget.
  virtual class CControl* AsControl() { return nullptr; }

 protected:
  // Makes a view as the last child of `parent` and hands this object to it.
  explicit CController(CView& parent);
  void SetClassDescriptor(const CLASS_DESCRIPTOR& descriptor) { descriptor_ = &descriptor; }

 private:
  CView& view_;
  const CLASS_DESCRIPTOR* descriptor_ = nullptr;
};

// The one way to make a controller. It lives until its view is removed from `parent`.
template <typename Controller, typename... Arguments>
Controller& Create(CView& parent, Arguments&&... arguments) {
  return *new Controller(parent, std::forward<Arguments>(arguments)...);
}
