// A node of the retained view tree: geometry, colours, picture, children, layout and listeners. Setters only
// record what changed; the event loop paints and presents it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "gui/toolkit/core/alignment.h"
#include "gui/toolkit/core/controller.h"
#include "gui/toolkit/core/layout.h"
#include "gui/toolkit/core/ref.h"
#include "gui/toolkit/core/update_list.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/paint.h"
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
  // Directly behind a sibling.
  void MoveBefore(CView& sibling);
  uintptr_t GetId() const { return id_; }
  void SetId(uintptr_t id) { id_ = id; }
  // This view or the first below it, depth first.
  CView* FindViewById(uintptr_t id);

  // Layout.
  CLayout* GetLayout() const { return layout_.get(); }
  void SetLayout(std::unique_ptr<CLayout> layout);
  void OnChildAdded(CView& child);
  // Asked for while this view is being laid out or a LayoutBatch holds it, it happens afterwards.
  void Relayout();
  void AutoSize();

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
  void SetPosition(int32_t x, int32_t y);
  void SetSize(int32_t width, int32_t height);
  // Makes X and Y count from another view than the parent; it should not move on its own.
  void SetPositionReference(CView* reference);
  // The position reference of the children that are created from now on.
  void SetChildOrigin(CView* origin) { child_origin_ = origin; }
  // After a change of size, the view moves back inside its clipping ancestor.
  void SetKeepInside(bool on) { keep_inside_ = on; }
  void KeepInsideClipAncestor();
  // The nearest ancestor that clips its children, else the root.
  CView& GetClipAncestor();
  bool ContainsPoint(gfx::Point point) const { return GetBounds().Contains(point); }
  // The topmost pointer target below this view at a point of the screen, else this view, else null.
  CView* HitTest(gfx::Point point);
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
  // Added to the width that AutoSize finds.
  void SetPadding(int32_t leading, int32_t trailing) { padding_ = leading + trailing; }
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
  void SetNeedsSurface(bool on);
  // Id 0 names the picture in the firmware file `source`. The picture is decoded when the view is first
  // drawn or asked for it, so that pages and rows that are never shown cost no decoding.
  // Like every setter, it does nothing when nothing changes.
  void SetImageById(const EFI_GUID& source, uint16_t id);
  void SetImagePath(std::string_view path);
  // Rows of the view's own width.
  void SetImageFromMemory(std::span<const uint8_t> pixels, const EFI_GUID& key);
  void SetImage(std::shared_ptr<const gfx::Bitmap> image);
  const gfx::Bitmap* GetImage() const;
  void SetDrawImage(bool on);
  // Flattens the subtree into one image, so that its opacity applies to the whole.
  void SetGroupComposite(bool on);
  // Blurs all that lies behind the view.
  void SetFrosted(bool on);
  void SetColorFilter(std::optional<gfx::ColorMatrix> matrix);
  // How far beyond its bounds the view's screen area reaches.
  void SetShadowSize(int32_t pixels);
  void SetScale(float scale);
  // The surface is not cleared before it is painted again.
  void SetKeepContent(bool on) { keep_content_ = on; }
  // For a view whose content others write. Null without memory.
  gfx::Bitmap* GetSurface();
  // Asks for the view's content to be painted again.
  void Invalidate();
  // Asks for the screen area of the view and its subtree to be presented again.
  void InvalidateRect();

  // For the compositor, on the root. Painting renders changed views into their surfaces; composing draws the
  // surfaces into one rectangle of the screen.
  void Paint() { PaintWithin(GetBounds()); }
  void Composite(gfx::Bitmap& screen, const gfx::Rect& area);
  bool ShowsFrost() const;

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
  bool GetForwardKeys() const { return forward_keys_; }
  bool GetTrackSelection() const { return track_selection_; }
  // The child into which the focus search descends first.
  CView* GetFocusEntry() const { return focus_entry_.Get(); }
  void SetFocusEntry(CView* view) { focus_entry_ = view; }
  // The first view that can take the focus among `start`, its further siblings and all below them.
  static CView* FindNextFocusable(CView* start);
  static CView* FindPreviousFocusable(CView* start);
  // Marks the view at the end of the focus entries as the selected one, if this view tracks the selection.
  void UpdateSelection();
  CView* GetSelectedView() const { return selected_view_.Get(); }

  // Events. PostEvent goes to the nearest ancestor that has a controller.
  CView* FindControlledAncestor() const;
  bool HandleKey(ENGINE_ACTION action);
  void HandleEvent(GUI_EVENT_CODE code);
  void PostEvent(GUI_EVENT_CODE code);
  void BroadcastEvent(GUI_EVENT_CODE code);
  void Focus();
  void Blur();
  void OnTimer();
  void OnPointerDown(const PointerEvent& event);
  void OnPointerUp(const PointerEvent& event);
  void OnPointerUpElsewhere(const PointerEvent& event);
  void OnClick(const PointerEvent& event);
  void OnMiddleButton(const PointerEvent& event);
  void OnPointerHover(const PointerEvent& event);
  void OnPointerLeave(const PointerEvent& event);
  void OnPointerDrag(const PointerEvent& event);

  // `on_update` runs at the end of a loop pass in which one of the `changes` happened, until this view dies.
  CUpdateListener& AddListener(uint32_t changes, std::function<void()> on_update);
  void RemoveListener(const CUpdateListener& listener);
  void NotifyListeners(uint32_t changes);

 private:
  friend class CController;
  friend class LayoutBatch;
  struct Composition;

  struct Listener {
    uint32_t Changes;
    Ref<CUpdateListener> Update;
  };

  CView() = default;
  ~CView() override;

  void Link(CView& child, CView* before);
  void Unlink(CView& child);
  template <typename Call>
  bool CallController(Call call);

  void UpdateAbsolutePosition();
  void Align();
  void OnChildGeometryChanged(bool relayout);
  bool IsLayoutHeld();
  void RunLayout();

  // The screen area of the view alone, and with its subtree.
  gfx::Rect Turned(const gfx::Rect& area) const;
  gfx::Rect OwnExtent() const;
  gfx::Rect Extent() const;
  // Where the subtree can draw on the screen, turned with the view. It is kept from one composition to the
  // next, and forgotten, by the view and the ancestors that count on it, when anything that decides it
  // changes.
  const gfx::Rect& Reach();
  void ForgetReach();
  void InvalidateArea(gfx::Rect area);
  template <typename Value>
  void SetContentProperty(Value& property, Value value);
  template <typename Value>
  void SetCompositionProperty(Value& property, Value value);

  bool IsPlainFill() const;
  bool Covers(const gfx::Rect& area, int depth) const;
  void PaintWithin(const gfx::Rect& clip, bool whole = false);
  void NeedPaint(bool whole = false);
  void PaintSurface();
  // The picture stretched over the surface.
  void DrawImage(gfx::Canvas& canvas);
  void DiscardSurface();
  void Compose(Composition composition);
  void ComposeContent(const Composition& composition);
  void BuildGroupImage();

  CView* parent_ = nullptr;
  CView* first_child_ = nullptr;
  CView* last_child_ = nullptr;
  CView* next_sibling_ = nullptr;
  CView* previous_sibling_ = nullptr;
  std::unique_ptr<CController> controller_;
  std::unique_ptr<CLayout> layout_;
  size_t child_count_ = 0;
  uintptr_t id_ = 0;
  Weak<CView> position_reference_;
  Weak<CView> child_origin_;
  Weak<CView> focus_entry_;
  Weak<CView> selected_view_;
  std::vector<Listener> listeners_;

  // Where the image comes from when it was set by its id; it stays undecoded until first asked for.
  struct PictureId {
    EFI_GUID Source;
    uint16_t Id;
    bool operator==(const PictureId&) const = default;
  };
  std::optional<PictureId> picture_id_;
  mutable bool picture_decoded_ = false;
  mutable std::shared_ptr<const gfx::Bitmap> image_;
  // The picture at the view's size, while the view shows it so.
  std::shared_ptr<const gfx::Bitmap> scaled_image_;
  std::optional<gfx::Bitmap> surface_;
  std::optional<gfx::Bitmap> group_image_;
  std::unique_ptr<gfx::ColorMatrix> color_filter_;
  gfx::Rect reach_;

  int32_t x_ = 0;
  int32_t y_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t absolute_x_ = 0;
  int32_t absolute_y_ = 0;
  int32_t horizontal_margin_ = 0;
  int32_t vertical_margin_ = 0;
  int32_t padding_ = 0;
  int32_t shadow_size_ = 0;
  int32_t rotation_ = 0;
  gfx::Point pivot_;
  float scale_ = 1.0f;
  Alignment horizontal_alignment_ = Alignment::None;
  Alignment vertical_alignment_ = Alignment::None;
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
  bool keep_inside_ = false;
  bool clip_children_ = false;
  bool draw_image_ = false;
  bool group_composite_ = false;
  bool frosted_ = false;
  bool keep_content_ = false;

  bool changed_ = false;
  // The subtree has been painted since it last lost its surfaces.
  bool painted_ = false;
  // The next paint visits this view, because it or a view below it changed, moved or was made; and with
  // paint_whole_ every view below it, whose place in what the ancestors let through may have changed. A
  // paint passes by the rest of the tree.
  bool paint_pending_ = true;
  bool paint_whole_ = true;
  bool reach_known_ = false;
  bool laying_out_ = false;
  bool layout_wanted_ = false;
  bool held_by_batch_ = false;
};

// While one exists, views with many children put off their layout and fitting until it ends. Building a long
// list inside one takes linear time and not quadratic.
class LayoutBatch {
 public:
  LayoutBatch();
  LayoutBatch(const LayoutBatch&) = delete;
  ~LayoutBatch();
};

// The view that has the focus. While GUI_EVENT_FOCUS_GAINED climbs, each container puts itself here.
inline Weak<CView> gFocusedView;

// Gives the view a new layout, which lives as long as the view.
template <typename Layout, typename... Arguments>
Layout& InstallLayout(CView& view, Arguments&&... arguments) {
  auto owned = std::make_unique<Layout>(std::forward<Arguments>(arguments)...);
  Layout& layout = *owned;
  view.SetLayout(std::move(owned));
  return layout;
}
