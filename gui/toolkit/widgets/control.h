// The base of every widget and container: state, hover and focus, the colours and pictures of its looks, its
// value, and the callback through which it reports to its page.
//
// A page makes a widget with Create<>(), applies its attributes, sets context and callback, then item data,
// value type and value, and last the state.
#pragma once

#include "gui/toolkit/core/animation.h"
#include "gui/toolkit/core/focus_chain.h"
#include "gui/toolkit/widgets/box_controller.h"
#include "gui/toolkit/widgets/control_event.h"
#include "gui/toolkit/widgets/look.h"

class CTextView;

enum class ControlState : uint8_t { Normal, Disabled, Hidden };

// The edge of a viewport at which a child is scrolled into sight.
enum class Edge { Leading, Trailing };

class CControl : public CBoxController {
 public:
  // Colours and numbers that the list does not mention keep their values.
  virtual void ApplyAttributes(const AttributeList& attributes);

  // A null context silences most reports.
  void SetCallbackContext(void* context) { context_ = context; }
  void* GetCallbackContext() const { return context_; }
  void SetCallback(CONTROL_CALLBACK callback) { callback_ = std::move(callback); }

  virtual void SetItemData(ItemData data) { item_data_ = std::move(data); }
  virtual void SetValueType(ITEM_VALUE_TYPE type) { value_type_ = type; }
  virtual void SetValue(ItemValue value);
  const ItemData& GetItemData() const { return item_data_; }
  ITEM_VALUE_TYPE GetValueType() const { return value_type_; }
  const ItemValue& GetValue() const { return value_; }

  virtual void SetState(ControlState state);
  ControlState GetState() const { return state_; }
  // The disabled look, on a widget that stays usable.
  void SetDimmed(bool dimmed);
  void SetTextColor(Look look, gfx::Color color);
  // Shows the look that the widget's state, hover and focus call for.
  virtual void RefreshStateColours();

  void SetFocusable(bool focusable) { GetView().SetFocusable(focusable); }
  void AddToFocusChain();
  bool HasFocus() const { return focus_; }

  // The view in which a page creates this widget's children.
  virtual CView& GetContentView() { return GetView(); }

  // What Enter and a click do.
  virtual void OnActivate() {}

  void OnPointerHover(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  // Posts the navigation keys to the enclosing container as GUI events.
  bool OnKey(ENGINE_ACTION action) override;
  void OnFocus() override;
  void OnBlur() override;
  void OnEvent(GUI_EVENT_CODE code) override;
  void SyncSelectedFlag() override;
  CControl* AsControl() override { return this; }

 protected:
  // In design pixels.
  struct LayoutValues {
    Orientation Axis = Orientation::Vertical;
    int32_t CrossExtra = 0;
    int32_t MarginLeft = 0;
    int32_t MarginTop = 0;
    int32_t GapX = 0;
    int32_t GapY = 0;
    int32_t ListStart = 0;
    int32_t ListGap = 0;
  };

  // What the attributes gave.
  struct Appearance {
    PerLook<gfx::Color> Text;
    PerLook<gfx::Color> Background;
    PerLook<gfx::Color> Outline;
    PerLook<gfx::Color> Fill;
    PerLook<Picture> Pictures;
    PerLook<Picture> Icons;
    gfx::Color SelectedText = 0;
    int32_t FontSize = 0;
    std::optional<EFI_GUID> Font;
  };

  // Tells the parent's layout of the new child, so a layout may use a child's CControl part at once.
  explicit CControl(CView& parent);
  ~CControl() override;

  // Where the normal picture of the attributes is shown at once. Null for a widget that shows its own.
  virtual CView* GetPictureView() { return &GetView(); }

  bool IsUsable() const { return state_ == ControlState::Normal; }
  bool IsHovered() const { return hover_; }
  bool IsSelected() const { return selected_; }
  // These change the look to come, and tell nobody.
  void ClearHover() { hover_ = false; }
  void SetFocusFlag(bool focus) { focus_ = focus; }
  Look GetLook() const;
  const LayoutValues& GetLayoutValues() const { return layout_; }

  // The callback may take this widget off its page: whoever goes on after a report holds this first.
  [[nodiscard]] Ref<CView> KeepAlive() const { return &GetView(); }
  bool HasCallback() const { return static_cast<bool>(callback_); }
  // There is a callback and a context, and the view is focusable.
  bool CanReport() const;
  // Calls the callback, if any, whatever the context. Returns the event as the callback left it.
  CONTROL_EVENT Report(CONTROL_EVENT event);
  void ReportIfAble(CONTROL_EVENT event);
  void FireActivateEvent() { ReportIfAble({CONTROL_EVENT_ACTIVATE}); }

  // Moves `moving` until `child` lies `margin` pixels from an edge of `viewport`.
  void ScrollIntoViewAnimated(CView& moving, const CView& child, const CView& viewport, int32_t margin,
                              Orientation axis, Edge edge);
  // The same at once, and vertically.
  void ScrollIntoViewNow(CView& moving, const CView& child, const CView& viewport, int32_t margin, Edge edge);
  void StopScrolling() { move_animation_.Stop(); }
  // Where `moving` is going to, or where it is when it is not being scrolled.
  gfx::Point GetScrollDestination(const CView& moving) const;

  // Gives a text view the font and the size of the attributes, where they name one.
  void ApplyFont(CTextView& text) const;

  // Turns shadow, outline and fill on or off together.
  void ShowBox(bool shown);
  // The normal look's background is shown even when it is transparent.
  void ShowLookBackground(Look look);
  // Gives a part the content view's width or height, unless the part sizes itself.
  void FollowContentWidth(CView& part) const;
  void FollowContentHeight(CView& part) const;
  // Whether the view is this widget's or lies below it in the tree.
  bool Contains(const CView* view) const;

  Appearance appearance_;

 private:
  void ApplyGeometry(const AttributeList& attributes);
  void ApplyViewFlags(const AttributeList& attributes);
  void ReadAppearance(const AttributeList& attributes);
  void ReadLayoutValues(const AttributeList& attributes);
  void StepMove(double progress);
  // When a scroll that ScrollIntoViewAnimated began has reached its end.
  virtual void OnScrollEnded() {}

  ControlState state_ = ControlState::Normal;
  bool hover_ = false;
  bool focus_ = false;
  bool selected_ = false;
  bool dimmed_ = false;
  bool shows_hand_ = false;

  void* context_ = nullptr;
  CONTROL_CALLBACK callback_;
  ITEM_VALUE_TYPE value_type_ = VALUE_NONE;
  ItemValue value_;
  ItemData item_data_;
  LayoutValues layout_;

  CAnimation move_animation_;
  Weak<CView> move_view_;
  gfx::Point move_start_;
  gfx::Point move_end_;
};

// A widget that changes its look with the pointer, the focus and its state, and ignores the pointer unless it
// is usable.
class CReactiveControl : public CControl {
 public:
  void SetState(ControlState state) override;
  void OnPointerHover(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  void OnFocus() override;
  void OnBlur() override;

 protected:
  using CControl::CControl;

  CView* GetPictureView() override { return nullptr; }

  // Called after the look has changed.
  virtual void OnPointerEntered(const PointerEvent&) {}
  virtual void OnPointerLeft(const PointerEvent&) {}

  // Enter activates; other keys go to CControl::OnKey.
  bool ActivateOnEnter(ENGINE_ACTION action);
};

// The navigation key that a GUI event stands for, or ACTION_NONE.
ENGINE_ACTION ActionOfEvent(GUI_EVENT_CODE code);

// The widget that a view belongs to; null for any other view, and for none.
CControl* ControlOf(const CView* view);

// A text view with the font size and the colour that widgets have until their attributes say otherwise.
CTextView& CreateWidgetText(CView& parent);

// Stretched over `area`.
void DrawPicture(gfx::Canvas& canvas, const Picture& picture, const gfx::Rect& area);

// These repaint only on a change, and take "no picture" and the colour 0 as "leave it".
void ShowPicture(CView& view, const Picture& picture);
void ShowTextColor(CTextView& text, gfx::Color color);
void ShowBackground(CView& view, gfx::Color color);
