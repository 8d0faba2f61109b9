// A node of the retained view tree: geometry, colours, picture, children, layout and listeners. Setters only
// record what changed; the event loop paints and presents it.
#pragma once

#include <functional>
#include <memory>

#include "gui/toolkit/core/alignment.h"
#include "gui/toolkit/core/controller.h"
#include "gui/toolkit/core/layout.h"
#include "gui/toolkit/core/ref.h"
#include "platform/gfx/geometry.h"
#include "platform/uefi/base.h"

// What a listener asks to hear of.
enum ViewChange : uint32_t {
  kXChanged = 1,
  kYChanged = 2,
  kWidthChanged = 4,
  kHeightChanged = 8,
  kContentChanged = 16,
  kBroughtToFront = kXChanged | kContentChanged,
  kLaidOut = kYChanged | kContentChanged,
};

class CView : public RefCounted {
 public:
  static Ref<CView> CreateRoot();
  // A view without a controller, as the last child. The parent holds the only reference.
  CView& CreateChild();

  // The tree. The last child is drawn on top.
  CView* GetParent() const { return parent_; }
  CView* GetFirstChild() const { return first_child_; }
  CView* GetLastChild() const { return last_child_; }
  CView* GetNextSibling() const { return next_sibling_; }
  CView* GetPreviousSibling() const { return previous_sibling_; }
  CController* GetController() const { return controller_.get(); }
  void RemoveChild(CView& child);
  void BringToFront();
  void SendToBack();

  // Layout.
  CLayout* GetLayout() const { return layout_.get(); }
  void SetLayout(std::unique_ptr<CLayout> layout);
  void OnChildAdded(CView& child);
  void Relayout();

  // Geometry, relative to the parent.
  int32_t GetX() const { return x_; }
  int32_t GetY() const { return y_; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  int32_t GetAbsoluteX() const { return absolute_x_; }
  int32_t GetAbsoluteY() const { return absolute_y_; }
  gfx::Rect GetBounds() const { return {absolute_x_, absolute_y_, width_, height_}; }
  void SetX(int32_t x);
  void SetY(int32_t y);
  void SetWidth(int32_t width);
  void SetHeight(int32_t height);
  void SetPosition(int32_t x, int32_t y) {
    SetX(x);
    SetY(y);
  }
  void SetSize(int32_t width, int32_t height) {
    SetWidth(width);
    SetHeight(height);
  }
  void SetRotation(int32_t degrees);
  void SetPivotX(int32_t x);
  void SetPivotY(int32_t y);
  void SetHorizontalAlignment(Alignment alignment);
  void SetVerticalAlignment(Alignment alignment);
  void SetHorizontalMargin(int32_t margin) { horizontal_margin_ = margin; }
  void SetVerticalMargin(int32_t margin) { vertical_margin_ = margin; }

  // Fitting the view to its visible children; for a text view, to its text. AutoSize stands for both others.
  bool GetAutoSize() const { return auto_size_; }
  bool GetAutoWidth() const { return auto_width_; }
  bool GetAutoHeight() const { return auto_height_; }
  bool FitsWidth() const { return auto_size_ || auto_width_; }
  bool FitsHeight() const { return auto_size_ || auto_height_; }
  void SetAutoSize(bool on) { auto_size_ = on; }
  void SetAutoWidth(bool on) { auto_width_ = on; }
  void SetAutoHeight(bool on) { auto_height_ = on; }
  bool GetNoParentRelayout() const { return no_parent_relayout_; }
  void SetNoParentRelayout(bool on) { no_parent_relayout_ = on; }

  // Look.
  bool IsVisible() const { return visible_; }
  uint8_t GetAlpha() const { return alpha_; }
  gfx::Color GetBackgroundColor() const { return background_; }
  gfx::Color GetForegroundColor() const { return foreground_; }
  bool GetDrawShadow() const { return draw_shadow_; }
  bool GetDrawOutline() const { return draw_outline_; }
  bool GetDrawFill() const { return draw_fill_; }
  void SetVisible(bool visible);
  void SetAlpha(uint8_t alpha);
  void SetBackgroundColor(gfx::Color color);
  void SetForegroundColor(gfx::Color color);
  void SetDrawShadow(bool on);
  void SetDrawOutline(bool on);
  void SetDrawFill(bool on);
  void SetClipChildren(bool on);
  void SetNeedsSurface(bool on) { needs_surface_ = on; }
  // Id 0 names the picture in the firmware file `source`.
  // Like every setter, it does nothing when nothing changes.
  void SetImageById(const EFI_GUID& source, uint16_t id);
  void SetDrawImage(bool on);
  // Asks for the view's content to be painted again.
  void Invalidate();

  // Focus and selection.
  bool IsFocusable() const { return focusable_; }
  bool IsEnabled() const { return enabled_; }
  bool IsPointerTarget() const { return pointer_target_; }
  bool IsSelected() const { return selected_; }
  void SetFocusable(bool on) { focusable_ = on; }
  void SetEnabled(bool on) { enabled_ = on; }
  void SetPointerTarget(bool on) { pointer_target_ = on; }
  void SetSelected(bool on) { selected_ = on; }
  void SetForwardKeys(bool on) { forward_keys_ = on; }
  void SetTrackSelection(bool on) { track_selection_ = on; }

  // Events. PostEvent goes to the nearest ancestor that has a controller.
  CView* FindControlledAncestor() const;
  bool HandleKey(ENGINE_ACTION action);
  void HandleEvent(GUI_EVENT_CODE code);
  void PostEvent(GUI_EVENT_CODE code);
  void OnPointerDown(const PointerEvent& event);
  void OnPointerUp(const PointerEvent& event);
  void OnPointerUpElsewhere(const PointerEvent& event);
  void OnClick(const PointerEvent& event);
  void OnMiddleButton(const PointerEvent& event);
  void OnPointerHover(const PointerEvent& event);
  void OnPointerLeave(const PointerEvent& event);
  void OnPointerDrag(const PointerEvent& event);

  // `on_update` runs at the end of a loop pass in which one of the `changes` happened, until this view dies.
  void AddListener(uint32_t changes, std::function<void()> on_update);

 private:
  friend class CController;

  CView* parent_ = nullptr;
  CView* first_child_ = nullptr;
  CView* last_child_ = nullptr;
  CView* next_sibling_ = nullptr;
  CView* previous_sibling_ = nullptr;
  std::unique_ptr<CController> controller_;
  std::unique_ptr<CLayout> layout_;

  int32_t x_ = 0;
  int32_t y_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t absolute_x_ = 0;
  int32_t absolute_y_ = 0;
  int32_t horizontal_margin_ = 0;
  int32_t vertical_margin_ = 0;
  gfx::Color background_ = 0;
  gfx::Color foreground_ = 0;
  uint8_t alpha_ = 255;

  bool auto_size_ = false;
  bool auto_width_ = false;
  bool auto_height_ = false;
  bool no_parent_relayout_ = false;
  bool visible_ = true;
  bool draw_shadow_ = false;
  bool draw_outline_ = true;
  bool draw_fill_ = true;
  bool needs_surface_ = false;
  bool focusable_ = false;
  bool enabled_ = false;
  bool pointer_target_ = false;
  bool selected_ = false;
  bool forward_keys_ = false;
  bool track_selection_ = false;
};

// The view that has the focus. While GUI_EVENT_FOCUS_GAINED climbs, each container puts itself here.
inline Weak<CView> gFocusedView;
