#include "gui/toolkit/containers/page_container.h"

#include "gui/toolkit/containers/horizontal_list_container.h"
#include "gui/toolkit/widgets/front_end.h"

namespace {

constexpr uint32_t kSlideDurationMs = 400;
constexpr int32_t kOpaque = 255;

Direction DirectionOfEvent(GUI_EVENT_CODE code) {
  const ENGINE_ACTION action = ActionOfEvent(code);
  return DirectionOf(action).value_or(TabDirectionOf(action).value_or(Direction::Next));
}

bool IsTabEvent(GUI_EVENT_CODE code) {
  return TabDirectionOf(ActionOfEvent(code)).has_value();
}

}  // namespace

CPageContainer::CPageContainer(CView& parent)
    : CContainer(parent),
      slide_(
          kSlideDurationMs, EaseCubic, [this](double progress) { StepSlide(progress); },
          [this] { EndSlide(); }) {
  SetClassDescriptor(gPageContainerClass);
}

CPageContainer::~CPageContainer() {
  if (slide_.IsRunning()) gGuiSettled = true;
}

void CPageContainer::ApplyAttributes(const AttributeList& attributes) {
  CControl::ApplyAttributes(attributes);
  attributes.Read(ATTR_NAVIGATION_MODE, mode_);
  if (const auto clip = attributes.Find(ATTR_CLIP_CHILDREN)) GetView().SetClipChildren(*clip);
  if (const auto period = attributes.Find(ATTR_TIMER_PERIOD)) {
    timer_.Start(static_cast<uint32_t>(*period), [this] { GetView().OnTimer(); });
  }
}

bool CPageContainer::OnKey(ENGINE_ACTION action) {
  return MoveAlongChain(action) || Report({static_cast<CONTROL_EVENT_CODE>(action)}).Handled;
}

bool CPageContainer::MoveAlongChain(ENGINE_ACTION action) {
  if (action == ACTION_HOME) {
    GiveFocus(FindFocusItem(FocusDirection::FirstEnabled));
    return true;
  }
  if (action == ACTION_END) return FocusLastItem();
  std::optional<Direction> direction = DirectionOf(action);
  if (!direction) direction = TabDirectionOf(action);
  if (!direction) return false;
  const bool next = direction == Direction::Next;
  return GiveFocus(FindFocusItem(next ? FocusDirection::Next : FocusDirection::Previous)) ||
         GiveFocus(FindFocusItem(next ? FocusDirection::FirstEnabled : FocusDirection::LastEnabled));
}

bool CPageContainer::FocusLastItem() {
  const Ref<CView> last = FindFocusItem(FocusDirection::LastEnabled);
  if (!GiveFocus(last.Get())) return false;
  // A list between the item and this page scrolls to its end.
  Ref<CView> ancestor = last->GetParent();
  while (ancestor && ancestor.Get() != &GetView() && !ancestor->HandleKey(ACTION_END)) {
    ancestor = ancestor->GetParent();
  }
  return true;
}

bool CPageContainer::IsTopLevel() const {
  return GetView().FindControlledAncestor() == nullptr;
}

CPageContainer::Response CPageContainer::RespondTo(GUI_EVENT_CODE code) const {
  using enum NavigationMode;
  const bool up = code == GUI_EVENT_KEY_UP;
  const bool down = code == GUI_EVENT_KEY_DOWN;
  if (code == GUI_EVENT_POPUP_CLOSED) return Response::PassUp;
  if (IsTabEvent(code))
    return mode_ == Columns || mode_ == WrapWithTab ? Response::MoveAndWrap : Response::PassUp;
  if (!up && !down && code != GUI_EVENT_KEY_LEFT && code != GUI_EVENT_KEY_RIGHT) return Response::Ignore;

  switch (mode_) {
    case WrapAtTopLevel:
      return IsTopLevel() ? Response::MoveAndWrap : Response::MoveOrPassUp;
    case Columns:
      return up || down ? Response::Ignore : Response::MoveOrPassUp;
    case RowLeftByDown:
      return up ? Response::Ignore : down ? Response::PassUp : Response::MoveAndWrap;
    case RowLeftByUp:
      return up ? Response::PassUp : down ? Response::Ignore : Response::MoveAndWrap;
    case RowLeftByBoth:
      return up || down ? Response::PassUp : Response::MoveAndWrap;
    case ClosedRow:
      return up || down ? Response::Ignore : IsTopLevel() ? Response::MoveAndWrap : Response::Move;
    default:
      return Response::MoveAndWrap;
  }
}

void CPageContainer::OnEvent(GUI_EVENT_CODE code) {
  if (mode_ == NavigationMode::PassAll) return GetView().PostEvent(code);
  if (code == GUI_EVENT_FOCUS_GAINED) return RememberFocusedChild();

  const Response response = RespondTo(code);
  if (response == Response::Ignore) return;
  const Direction direction = DirectionOfEvent(code);
  if (response != Response::PassUp && GiveFocus(FindNeighbor(direction))) return;
  if (response == Response::MoveAndWrap) {
    GiveFocus(FindFromEnd(direction));
  } else if (response != Response::Move) {
    GetView().PostEvent(code);
  }
}

void CPageContainer::StartSlideIn() {
  CView& view = GetView();
  if (!home_) home_ = {view.GetX(), view.GetY()};
  // Whatever was under way is abandoned.
  view.SetAlpha(kOpaque);
  view.SetPosition(home_->X, home_->Y);
  if (fade_out_) view.SetVisible(true);
  StepSlide(0.0);
  slide_.Start();
  gGuiSettled = false;
}

void CPageContainer::StepSlide(double progress) {
  CView& view = GetView();
  if (fade_out_) {
    view.SetAlpha(static_cast<uint8_t>(Interpolate(kOpaque, 0, progress)));
  } else {
    view.SetX(Interpolate(home_->X + view.GetWidth(), home_->X, progress));
  }
}

void CPageContainer::FinishSlide() {
  if (!slide_.IsRunning()) return;
  slide_.Stop();
  EndSlide();
}

void CPageContainer::EndSlide() {
  CView& view = GetView();
  if (std::exchange(fade_out_, false)) view.SetVisible(false);
  view.SetAlpha(kOpaque);
  view.SetPosition(home_->X, home_->Y);
  gGuiSettled = true;
}

void CSlidingPageContainer::OnEvent(GUI_EVENT_CODE code) {
  if (code == GUI_EVENT_FOCUS_GAINED) return RememberFocusedChild();
  const bool moves = IsTabEvent(code) || DirectionOf(ActionOfEvent(code));
  if (!moves || GetView().GetFocusEntry() == nullptr) return;
  if (!GiveFocus(FindNeighbor(DirectionOfEvent(code)))) GiveFocus(FindFromEnd(DirectionOfEvent(code)));
}

CVemoSetupPageContainer::CVemoSetupPageContainer(CView& parent) : CPageContainer(parent) {
  SetClassDescriptor(gVemoSetupPageContainerClass);
}

void CVemoSetupPageContainer::OnEvent(GUI_EVENT_CODE code) {
  if (code == GUI_EVENT_KEY_LEFT || code == GUI_EVENT_KEY_RIGHT) {
    if (CView* tabs = FindTabs()) tabs->HandleKey(ActionOfEvent(code));
  } else if (IsTabEvent(code)) {
    GetView().PostEvent(code);
  } else if (code == GUI_EVENT_FOCUS_GAINED) {
    RememberFocusedChild();
    ReportPageFocus();
  }
}

CView* CVemoSetupPageContainer::FindTabs() const {
  CView* child = GetView().GetFirstChild();
  while (child != nullptr && !IsKind(child, gHorizontalListContainerClass)) child = child->GetNextSibling();
  return child;
}

void CVemoSetupPageContainer::ReportPageFocus() {
  const CView* focused = GetView().GetFocusEntry();
  if (!IsKind(focused, gPageContainerClass)) return;
  while (focused->GetFocusEntry() != nullptr) focused = focused->GetFocusEntry();
  if (const CControl* control = ControlOf(focused)) {
    Report({CONTROL_EVENT_PAGE_FOCUS, FocusedItem{control->GetCallbackContext()}});
  }
}
