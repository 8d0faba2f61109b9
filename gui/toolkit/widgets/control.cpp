/*
 * Gives widgets their common behaviour: it turns attribute lists into colours, pictures and
 * geometry, keeps state, hover, focus and selection, and sends events to the view and reports to
 * the callback. GetLook reduces the flags to one look, by which colours and pictures are chosen.
 * For hover and focus CControl records the change and posts an event; CReactiveControl wraps those
 * handlers and recolours afterwards. Scrolling a child into view and small helpers for showing
 * colours and pictures are here too.
 */
#include "gui/toolkit/widgets/control.h"

#include <algorithm>

#include "gui/toolkit/core/desktop.h"
#include "gui/toolkit/core/overlays.h"
#include "gui/toolkit/core/text_view.h"
#include "gui/toolkit/display_scale.h"
#include "gui/toolkit/images/image_cache.h"
#include "gui/toolkit/palette.h"
#include "platform/gfx/canvas.h"

namespace {

constexpr uint32_t kMoveDurationMs = 100;
constexpr int32_t kDefaultFontSize = 20;

// Values are looked up by Look, so the six key tables must list their keys in the same order:
// normal, focused, disabled, hovered, hovered with focus.
constexpr PerLook<ColorKey> kTextColorKeys = {{ATTR_TEXT_COLOR, ATTR_FOCUS_TEXT_COLOR,
                                               ATTR_DISABLED_TEXT_COLOR, ATTR_HOVER_TEXT_COLOR,
                                               ATTR_HOVER_FOCUS_TEXT_COLOR}};
constexpr PerLook<ColorKey> kBackgroundKeys = {{ATTR_BACKGROUND, ATTR_FOCUS_BACKGROUND,
                                                ATTR_DISABLED_BACKGROUND, ATTR_HOVER_BACKGROUND,
                                                ATTR_HOVER_FOCUS_BACKGROUND}};
constexpr PerLook<ColorKey> kOutlineKeys = {
    {ATTR_OUTLINE, ATTR_FOCUS_OUTLINE, ATTR_DISABLED_OUTLINE, ATTR_HOVER_OUTLINE, ATTR_HOVER_FOCUS_OUTLINE}};
constexpr PerLook<ColorKey> kFillKeys = {
    {ATTR_FILL, ATTR_FOCUS_FILL, ATTR_DISABLED_FILL, ATTR_HOVER_FILL, ATTR_HOVER_FOCUS_FILL}};
constexpr PerLook<PictureKey> kPictureKeys = {
    {ATTR_PICTURE, ATTR_FOCUS_PICTURE, ATTR_DISABLED_PICTURE, ATTR_HOVER_PICTURE, ATTR_HOVER_FOCUS_PICTURE}};
constexpr PerLook<PictureKey> kIconKeys = {
    {ATTR_ICON, ATTR_FOCUS_ICON, ATTR_DISABLED_ICON, ATTR_HOVER_ICON, ATTR_HOVER_FOCUS_ICON}};

// Read in both directions: OnKey goes from action to event and ActionOfEvent back. An action or
// event listed twice would be found only at its first entry.
constexpr std::pair<ENGINE_ACTION, GUI_EVENT_CODE> kNavigationKeys[] = {
    {ACTION_LEFT, GUI_EVENT_KEY_LEFT},       {ACTION_RIGHT, GUI_EVENT_KEY_RIGHT},
    {ACTION_UP, GUI_EVENT_KEY_UP},           {ACTION_DOWN, GUI_EVENT_KEY_DOWN},
    {ACTION_PAGE_UP, GUI_EVENT_KEY_PAGE_UP}, {ACTION_PAGE_DOWN, GUI_EVENT_KEY_PAGE_DOWN},
    {ACTION_NEXT_ITEM, GUI_EVENT_KEY_TAB},   {ACTION_PREVIOUS_ITEM, GUI_EVENT_KEY_SHIFT_TAB},
    {ACTION_HOME, GUI_EVENT_KEY_HOME},       {ACTION_END, GUI_EVENT_KEY_END},
};

// A scrolled panel shows no ground before its start or after its end: between these, and at 0 while it fits.
int32_t KeepWithinParent(int32_t position, int32_t size, int32_t parent_size) {
  // A panel of 500 in a parent of 200 may lie from -300 to 0. One of 150 would get a lower bound
  // of 50, which the minimum turns into 0; std::clamp also requires that the lower bound not
  // exceed the upper.
  return std::clamp(position, std::min(parent_size - size, 0), 0);
}

// Where `moving` has to be for `child` to lie `margin` pixels from an edge of `viewport`, as far as `moving`
// can go.
gfx::Point FindScrollTarget(const CView& moving, const CView& child, const CView& viewport, int32_t margin,
                            Orientation axis, Edge edge) {
  const gfx::Rect item = child.GetBounds();
  const gfx::Rect area = viewport.GetBounds().Inset(margin);
  const CView* parent = moving.GetParent();
  gfx::Point target{moving.GetX(), moving.GetY()};
  if (axis == Orientation::Vertical) {
    // The panel moves by the distance between the two edges. With the panel at -40, an area ending
    // at 190 and a child ending at 230, the trailing edge gives -40 + 190 - 230 = -80.
    target.Y += edge == Edge::Leading ? area.Y - item.Y : area.Bottom() - item.Bottom();
    if (parent != nullptr) target.Y = KeepWithinParent(target.Y, moving.GetHeight(), parent->GetHeight());
  } else {
    target.X += edge == Edge::Leading ? area.X - item.X : area.Right() - item.Right();
    if (parent != nullptr) target.X = KeepWithinParent(target.X, moving.GetWidth(), parent->GetWidth());
  }
  return target;
}

}  // namespace

CControl::CControl(CView& parent)
    : CBoxController(parent),
      move_animation_(
          kMoveDurationMs, EaseCubic, [this](double progress) { StepMove(progress); },
          [this] { OnScrollEnded(); }) {
  using namespace palette;
  // Defaults for widgets whose attributes name no colours. The lists below follow the order of the
  // key tables.
  appearance_.Text[Look::Normal] = kDarkText;
  appearance_.Outline = {{kWhite, kAmber, kTransparent, kAmber, kTransparent}};
  appearance_.Fill = {{kVeil, kVeil, kFaintVeil, kVeil, kTransparent}};

  CView& view = GetView();
  view.SetPointerTarget(true);
  view.SetDrawOutline(false);
  view.SetDrawFill(false);
  // Derived constructors have not run yet, so a virtual call the parent makes from here reaches
  // CControl's version at most.
  parent.OnChildAdded(view);
}

CControl::~CControl() {
  // No leave event reaches a widget that dies under the pointer.
  if (shows_hand_) SetCursorShape(CursorShape::Arrow);
  value_.Wipe();
}

void CControl::ApplyAttributes(const AttributeList& attributes) {
  // Read before the rest, because the last step shows a picture from appearance_.
  ReadAppearance(attributes);
  ReadLayoutValues(attributes);
  ApplyGeometry(attributes);
  ApplyViewFlags(attributes);

  CView& view = GetView();
  if (const auto color = attributes.Find(ATTR_TEXT_COLOR)) view.SetForegroundColor(*color);
  if (const auto color = attributes.Find(ATTR_BACKGROUND)) view.SetBackgroundColor(*color);
  if (const auto alpha = attributes.Find(ATTR_OPACITY)) view.SetAlpha(*alpha);
  if (const auto radius = attributes.Find(ATTR_CORNER_RADIUS)) SetCornerRadius(*radius);
  // A missing attribute becomes 0, which SetBoxColors takes as leaving the present colour.
  SetBoxColors(attributes.Find(ATTR_OUTLINE).value_or(0), attributes.Find(ATTR_FILL).value_or(0));
  if (CView* picture_view = GetPictureView()) ShowPicture(*picture_view, appearance_.Pictures[Look::Normal]);
}

void CControl::ReadAppearance(const AttributeList& attributes) {
  appearance_.Text.Read(attributes, kTextColorKeys);
  appearance_.Background.Read(attributes, kBackgroundKeys);
  appearance_.Outline.Read(attributes, kOutlineKeys);
  appearance_.Fill.Read(attributes, kFillKeys);
  appearance_.Pictures.Read(attributes, kPictureKeys);
  appearance_.Icons.Read(attributes, kIconKeys);
  attributes.Read(ATTR_SELECTED_TEXT_COLOR, appearance_.SelectedText);
  attributes.Read(ATTR_FONT_SIZE, appearance_.FontSize);
  // Assigned from the search, so a list without ATTR_FONT empties it, and ApplyFont then leaves a
  // text's font alone.
  appearance_.Font = attributes.Find(ATTR_FONT);
}

void CControl::ReadLayoutValues(const AttributeList& attributes) {
  attributes.Read(ATTR_ORIENTATION, layout_.Axis);
  attributes.Read(ATTR_CROSS_EXTRA, layout_.CrossExtra);
  attributes.Read(ATTR_MARGIN_LEFT, layout_.MarginLeft);
  attributes.Read(ATTR_MARGIN_TOP, layout_.MarginTop);
  attributes.Read(ATTR_GAP_X, layout_.GapX);
  attributes.Read(ATTR_GAP_Y, layout_.GapY);
  attributes.Read(ATTR_LIST_START, layout_.ListStart);
  attributes.Read(ATTR_LIST_GAP, layout_.ListGap);
}

void CControl::ApplyGeometry(const AttributeList& attributes) {
  CView& view = GetView();
  if (const auto x = attributes.Find(ATTR_X)) view.SetX(*x);
  if (const auto y = attributes.Find(ATTR_Y)) view.SetY(*y);
  if (const auto width = attributes.Find(ATTR_WIDTH)) view.SetWidth(*width);
  if (const auto height = attributes.Find(ATTR_HEIGHT)) view.SetHeight(*height);
  if (const auto x = attributes.Find(ATTR_CONTENT_X)) {
    view.SetHorizontalMargin(*x);
    Content().SetHorizontalMargin(*x);
    Content().SetX(*x);
    // Moving the content does not resize it, so the size handler is called by hand: in a view 200
    // wide, content moved to 10 becomes 190 wide. The handler is virtual, so parts laid out by a
    // derived class follow as well.
    OnWidthChanged();
  }
  if (const auto y = attributes.Find(ATTR_CONTENT_Y)) {
    view.SetVerticalMargin(*y);
    Content().SetVerticalMargin(*y);
    Content().SetY(*y);
    OnHeightChanged();
  }
}

void CControl::ApplyViewFlags(const AttributeList& attributes) {
  static constexpr std::pair<FlagKey, void (CView::*)(bool)> kFlags[] = {
      {ATTR_AUTO_HEIGHT, &CView::SetAutoHeight},
      {ATTR_AUTO_WIDTH, &CView::SetAutoWidth},
      {ATTR_AUTO_SIZE, &CView::SetAutoSize},
      {ATTR_FOCUSABLE, &CView::SetFocusable},
      {ATTR_TRACK_SELECTION, &CView::SetTrackSelection},
      {ATTR_FORWARD_KEYS, &CView::SetForwardKeys},
      {ATTR_DRAW_FILL, &CView::SetDrawFill},
      {ATTR_DRAW_OUTLINE, &CView::SetDrawOutline},
      {ATTR_DRAW_SHADOW, &CView::SetDrawShadow},
  };
  for (const auto& [key, setter] : kFlags) {
    // A flag missing from the list keeps its setting; only one that is present is switched on or
    // off.
    if (const auto on = attributes.Find(key)) (GetView().*setter)(*on);
  }
}

void CControl::ApplyFont(CTextView& text) const {
  if (appearance_.Font) text.SetFont(*appearance_.Font);
  // A size of 0 means that none was given, and the text keeps the size it was created with.
  if (appearance_.FontSize != 0) text.SetFontSize(appearance_.FontSize);
}

void CControl::ShowBox(bool shown) {
  GetView().SetDrawShadow(shown);
  GetView().SetDrawOutline(shown);
  GetView().SetDrawFill(shown);
}

void CControl::ShowLookBackground(Look look) {
  const gfx::Color color = appearance_.Background[look];
  // A colour of 0 is applied only for the normal look, where it clears what another look left
  // behind. Any other look without a colour keeps the background on show.
  if (color != 0 || look == Look::Normal) GetView().SetBackgroundColor(color);
}

void CControl::FollowContentWidth(CView& part) const {
  // A part that fits itself to its own content must keep the width it found.
  if (!part.FitsWidth()) part.SetWidth(Content().GetWidth());
}

void CControl::FollowContentHeight(CView& part) const {
  if (!part.FitsHeight()) part.SetHeight(Content().GetHeight());
}

// Climbs from the view through its parents. The widget's own view counts as contained, and null
// gives false.
bool CControl::Contains(const CView* view) const {
  while (view != nullptr && view != &GetView()) view = view->GetParent();
  return view != nullptr;
}

void CControl::SetValue(ItemValue value) {
  value_.Wipe();
  value_ = std::move(value);
}

void CControl::SetState(ControlState state) {
  state_ = state;
  const bool visible = state != ControlState::Hidden;
  if (GetView().IsVisible() != visible) GetView().SetVisible(visible);
  GetView().SetEnabled(IsUsable());
}

// Changes the look only: state_ and the view's enabled flag stay as they are.
void CControl::SetDimmed(bool dimmed) {
  dimmed_ = dimmed;
  RefreshStateColours();
}

void CControl::SetTextColor(Look look, gfx::Color color) {
  appearance_.Text[look] = color;
  RefreshStateColours();
}

Look CControl::GetLook() const {
  // Disabled or dimmed comes first, then hover, then focus, so a dimmed widget under the pointer
  // still looks disabled.
  if (state_ == ControlState::Disabled || dimmed_) return Look::Disabled;
  if (hover_) return focus_ ? Look::HoverFocus : Look::Hover;
  return focus_ ? Look::Focus : Look::Normal;
}

void CControl::RefreshStateColours() {
  SetBoxColors(appearance_.Outline[GetLook()], appearance_.Fill[GetLook()]);
}

void CControl::AddToFocusChain() {
  if (GetView().IsFocusable()) CDesktop::GetInstance().AddFocusItem(GetView(), IsUsable());
}

void CControl::OnPointerHover(const PointerEvent&) {
  // Repeated hover events while the pointer stays inside must not post a second enter event.
  if (hover_) return;
  hover_ = true;
  GetView().PostEvent(GUI_EVENT_POINTER_ENTER);
  shows_hand_ = CanReport();
  if (shows_hand_) SetCursorShape(CursorShape::Hand);
}

void CControl::OnPointerLeave(const PointerEvent&) {
  hover_ = false;
  GetView().PostEvent(GUI_EVENT_POINTER_LEAVE);
  // The flag remembers whether this widget set the hand. Asking CanReport again could give another
  // answer by now and leave the hand in place.
  if (std::exchange(shows_hand_, false)) SetCursorShape(CursorShape::Arrow);
}

// The result tells whether the key was used; an action outside the table gives false.
bool CControl::OnKey(ENGINE_ACTION action) {
  for (const auto& [key, event] : kNavigationKeys) {
    if (key != action) continue;
    GetView().PostEvent(event);
    return true;
  }
  return false;
}

void CControl::OnFocus() {
  focus_ = true;
  gFocusedView = &GetView();
  GetView().PostEvent(GUI_EVENT_FOCUS_GAINED);
}

void CControl::OnBlur() {
  focus_ = false;
  GetView().PostEvent(GUI_EVENT_FOCUS_LOST);
}

void CControl::OnEvent(GUI_EVENT_CODE code) {
  // These three are posted again on this widget's own view, and other codes stop here.
  if (code == GUI_EVENT_FOCUS_MOVED || code == GUI_EVENT_FOCUS_GAINED || code == GUI_EVENT_FOCUS_LOST) {
    GetView().PostEvent(code);
  }
}

void CControl::SyncSelectedFlag() {
  selected_ = GetView().IsSelected();
}

bool CControl::CanReport() const {
  return HasCallback() && context_ != nullptr && GetView().IsFocusable();
}

CONTROL_EVENT CControl::Report(CONTROL_EVENT event) {
  // A copy, because the callback may replace itself or destroy this widget.
  if (const CONTROL_CALLBACK callback = callback_) callback(context_, event);
  // The callback takes the event by reference and can write an answer into it for the caller.
  // Returning the local event touches no member, so it works even if the widget is gone.
  return event;
}

void CControl::ReportIfAble(CONTROL_EVENT event) {
  if (CanReport()) Report(std::move(event));
}

void CControl::ScrollIntoViewAnimated(CView& moving, const CView& child, const CView& viewport,
                                      int32_t margin, Orientation axis, Edge edge) {
  move_view_ = &moving;
  // Start and end are fixed once for the whole run. A call during a running move starts from where
  // the panel is at that moment, so the panel does not jump back.
  move_start_ = {moving.GetX(), moving.GetY()};
  move_end_ = FindScrollTarget(moving, child, viewport, margin, axis, edge);
  move_animation_.Start();
}

void CControl::ScrollIntoViewNow(CView& moving, const CView& child, const CView& viewport, int32_t margin,
                                 Edge edge) {
  // A move still running would overwrite the new position at its next step.
  StopScrolling();
  moving.SetY(FindScrollTarget(moving, child, viewport, margin, Orientation::Vertical, edge).Y);
}

gfx::Point CControl::GetScrollDestination(const CView& moving) const {
  // During a move the end counts, not the passing position, so a caller planning the next step
  // starts from where the panel will come to rest.
  if (move_view_.Get() == &moving && move_animation_.IsRunning()) return move_end_;
  return {moving.GetX(), moving.GetY()};
}

void CControl::StepMove(double progress) {
  if (!move_view_) return;
  move_view_->SetPosition(Interpolate(move_start_.X, move_end_.X, progress),
                          Interpolate(move_start_.Y, move_end_.Y, progress));
}

void CReactiveControl::SetState(ControlState state) {
  // Stores the new state first, because the tests below ask about the new one.
  CControl::SetState(state);
  // It will ignore the pointer's leaving, and would come back hovered.
  if (!IsUsable() && IsHovered()) CControl::OnPointerLeave({});
  // A hidden widget needs no colours; the SetState call that shows it again brings them up to
  // date.
  if (state != ControlState::Hidden) RefreshStateColours();
}

void CReactiveControl::OnPointerHover(const PointerEvent& event) {
  if (!IsUsable() || IsHovered()) return;
  // OnPointerEntered may report to a callback that destroys the widget, and the handlers above it
  // on the call stack still have to return through it.
  const auto alive = KeepAlive();
  CControl::OnPointerHover(event);
  RefreshStateColours();
  OnPointerEntered(event);
}

void CReactiveControl::OnPointerLeave(const PointerEvent& event) {
  // A widget that became unusable under the pointer has already had its hover ended by SetState.
  if (!IsUsable()) return;
  const auto alive = KeepAlive();
  CControl::OnPointerLeave(event);
  RefreshStateColours();
  OnPointerLeft(event);
}

void CReactiveControl::OnFocus() {
  const auto alive = KeepAlive();
  CControl::OnFocus();
  RefreshStateColours();
}

void CReactiveControl::OnBlur() {
  const auto alive = KeepAlive();
  CControl::OnBlur();
  RefreshStateColours();
}

// The select action always counts as used, and other actions go to the navigation table. Nothing
// after OnActivate touches a member, since its callback may have destroyed the widget.
bool CReactiveControl::ActivateOnEnter(ENGINE_ACTION action) {
  if (action != ACTION_SELECT) return CControl::OnKey(action);
  OnActivate();
  return true;
}

// The reverse of OnKey, with ACTION_NONE for an event that stands for no navigation key.
ENGINE_ACTION ActionOfEvent(GUI_EVENT_CODE code) {
  for (const auto& [key, event] : kNavigationKeys) {
    if (event == code) return key;
  }
  return ACTION_NONE;
}

// Gives null for a null view and for one without a controller, so callers can pass the result of a
// search directly.
CControl* ControlOf(const CView* view) {
  return view != nullptr && view->GetController() != nullptr ? view->GetController()->AsControl() : nullptr;
}

CTextView& CreateWidgetText(CView& parent) {
  CTextView& text = Create<CTextView>(parent);
  text.SetFontSize(ScaleY(kDefaultFontSize));
  ShowTextColor(text, palette::kDarkText);
  return text;
}

void DrawPicture(gfx::Canvas& canvas, const Picture& picture, const gfx::Rect& area) {
  // A picture that cannot be loaded is skipped, and the area keeps what was drawn there before.
  if (const auto bitmap = LoadImageByGuidAndId(picture.Source, picture.Id)) canvas.DrawBitmap(*bitmap, area);
}

void ShowPicture(CView& view, const Picture& picture) {
  // An empty picture leaves the present image on show; taking it away needs SetDrawImage(false).
  if (!picture) return;
  view.SetDrawImage(true);
  view.SetImageById(picture.Source, picture.Id);
}

void ShowTextColor(CTextView& text, gfx::Color color) {
  // A colour of 0 means that none was given. Skipping an equal colour spares the view a needless
  // change.
  if (color != 0 && color != text.GetView().GetForegroundColor()) text.GetView().SetForegroundColor(color);
}

void ShowBackground(CView& view, gfx::Color color) {
  // Here too 0 keeps the present colour, so this cannot clear a background; callers that need to
  // do so use SetBackgroundColor.
  if (color != 0 && color != view.GetBackgroundColor()) view.SetBackgroundColor(color);
}
