#include "gui/toolkit/containers/tree_node_container.h"

#include "gui/toolkit/palette.h"

namespace {

constexpr int32_t kIndent = 20;
constexpr int32_t kHeaderHeight = 23;
constexpr int32_t kArrowMargin = 5;
// Where the pointer lights the arrow up, counted from the header's right end; a click may be a little off.
constexpr gfx::Rect kArrowZone{-14, 7, 10, 15};
constexpr gfx::Rect kArrowClickZone{-22, 1, 23, kHeaderHeight};

CTreeNodeContainer* AsNode(const CView* view) {
  return IsKind(view, gTreeNodeContainerClass) ? static_cast<CTreeNodeContainer*>(view->GetController())
                                               : nullptr;
}

CView* FindAncestor(const CView& view, const CLASS_DESCRIPTOR& kind) {
  CView* ancestor = view.GetParent();
  while (ancestor != nullptr && !IsKind(ancestor, kind)) ancestor = ancestor->GetParent();
  return ancestor;
}

// The first node that can be visited among `view` and its further siblings.
CTreeNodeContainer* FindAmongSiblings(const CView* view, Direction direction) {
  for (; view != nullptr;
       view = direction == Direction::Next ? view->GetNextSibling() : view->GetPreviousSibling()) {
    CTreeNodeContainer* node = AsNode(view);
    if (node != nullptr && view->GetHeight() != 0 && node->GetState() == ControlState::Normal) return node;
  }
  return nullptr;
}

// At its own size, in the middle of the header's height.
void ShowIcon(CView& view, const Picture& icon) {
  ShowPicture(view, icon);
  view.SetVisible(icon && view.GetImage() != nullptr);
  if (!view.IsVisible()) return;
  const gfx::Rect size = view.GetImage()->Bounds();
  view.SetSize(size.Width, size.Height);
  view.SetY(kHeaderHeight / 2 - size.Height / 2);
}

}  // namespace

// A column of the visible children, indented.
class CTreeLayout : public COrderedLayout {
 public:
  explicit CTreeLayout(CView& node) : node_(node) {}

  void Configure(gfx::Point margin, int32_t gap) {
    margin_ = margin;
    gap_ = gap;
  }

  void Layout(CView&) override {
    int32_t y = margin_.Y;
    int32_t bottom = y;
    for (CView* child : items_) {
      if (!child->IsVisible()) continue;
      child->SetPosition(margin_.X + kIndent, y);
      bottom = y + child->GetHeight();
      y = bottom + gap_;
    }
    if (node_.FitsHeight()) node_.SetHeight(bottom == margin_.Y ? 0 : bottom + margin_.Y);
  }

 private:
  CView& node_;
  gfx::Point margin_;
  int32_t gap_ = 0;
};

CTreeNodeContainer::CTreeNodeContainer(CView& parent)
    : CContainer(parent),
      header_(Content().CreateChild()),
      expander_(header_.CreateChild()),
      arrow_(header_.CreateChild()),
      children_(Content().CreateChild()),
      title_(CreateWidgetText(children_)),
      layout_(&InstallLayout<CTreeLayout>(children_, GetView())) {
  SetClassDescriptor(gTreeNodeContainerClass);
  header_.SetHeight(kHeaderHeight);
  ShowTextColor(title_, palette::kText);
  title_.SetMultiLine(false);
  title_.GetView().SetAutoWidth(true);
  title_.GetView().SetHeight(kHeaderHeight);
  children_.OnChildAdded(title_.GetView());
}

void CTreeNodeContainer::ApplyAttributes(const AttributeList& attributes) {
  CControl::ApplyAttributes(attributes);
  attributes.Read(ATTR_EXPANDABLE, expandable_);
  attributes.Read(ATTR_EXPANDED_ICON, expanded_icon_);
  attributes.Read(ATTR_COLLAPSED_ICON, collapsed_icon_);
  attributes.Read(ATTR_ARROW_ICON, arrow_icon_);
  attributes.Read(ATTR_ARROW_HOVER_ICON, arrow_hover_icon_);

  ApplyFont(title_);
  if (const auto alignment = attributes.Find(ATTR_TEXT_ALIGN)) title_.SetHorizontalAlignment(*alignment);
  if (const auto alignment = attributes.Find(ATTR_TEXT_VERTICAL_ALIGN))
    title_.SetVerticalAlignment(*alignment);
  if (const auto x = attributes.Find(ATTR_TEXT_X)) title_.SetLeftInset(*x);

  const LayoutValues& values = GetLayoutValues();
  layout_->Configure({ScaleX(values.MarginLeft), ScaleY(values.MarginTop)}, ScaleY(values.GapY));
  if (const CView* parent = GetView().GetParent()) GetView().SetWidth(parent->GetWidth() - kIndent);
  children_.Relayout();
}

void CTreeNodeContainer::SetValue(ItemValue value) {
  CControl::SetValue(std::move(value));
  if (const auto text = FormatItemValue(GetValue(), GetValueType())) title_.SetText(*text);
}

void CTreeNodeContainer::SetState(ControlState state) {
  CControl::SetState(state);
  const CTreeNodeContainer* parent = FindParentNode();
  GetView().SetVisible(IsUsable() && (parent == nullptr || parent->IsExpanded()));
  Collapse();
}

void CTreeNodeContainer::SetExpanded(bool expanded) {
  expanded_ = expanded;
  const LayoutBatch batch;
  for (CView* child : layout_->GetItems()) {
    const CTreeNodeContainer* node = AsNode(child);
    if (child != &title_.GetView()) child->SetVisible(expanded && (node == nullptr || node->IsUsable()));
  }
  RefreshStateColours();
}

void CTreeNodeContainer::RefreshStateColours() {
  header_.SetBackgroundColor(HasFocus()    ? palette::kFocusTint
                             : IsHovered() ? palette::kHoverTint
                                           : palette::kTransparent);
  const bool has_arrow = IsHovered() && arrow_icon_ && arrow_hover_icon_;
  ShowIcon(arrow_, !has_arrow ? Picture() : over_arrow_ ? arrow_hover_icon_ : arrow_icon_);
  arrow_.SetX(header_.GetWidth() - arrow_.GetWidth() - kArrowMargin);
  ShowIcon(expander_, !expandable_ ? Picture() : expanded_ ? expanded_icon_ : collapsed_icon_);
}

void CTreeNodeContainer::OnClick(const PointerEvent& event) {
  if (expandable_ && event.X <= kIndent) {
    SetExpanded(!expanded_);
  } else if (kArrowClickZone.Contains(gfx::Point{event.X - Content().GetWidth(), event.Y})) {
    OnActivate();
  }
}

void CTreeNodeContainer::OnPointerHover(const PointerEvent& event) {
  if (!IsUsable()) return;
  const bool over_arrow = kArrowZone.Contains(gfx::Point{event.X - Content().GetWidth(), event.Y});
  if (std::exchange(over_arrow_, over_arrow) == over_arrow && IsHovered()) return;
  CControl::OnPointerHover(event);
  RefreshStateColours();
}

void CTreeNodeContainer::OnPointerLeave(const PointerEvent& event) {
  over_arrow_ = false;
  CControl::OnPointerLeave(event);
  RefreshStateColours();
}

void CTreeNodeContainer::OnFocus() {
  // The focus is on the header now, not on the child that had it last.
  GetView().SetFocusEntry(nullptr);
  CControl::OnFocus();
  if (CVerticalListContainer* list = FindList()) list->ShowTopOf(GetView(), kHeaderHeight);
  RefreshStateColours();
}

void CTreeNodeContainer::OnBlur() {
  CControl::OnBlur();
  RefreshStateColours();
}

bool CTreeNodeContainer::OnKey(ENGINE_ACTION action) {
  switch (action) {
    case ACTION_LEFT:
    case ACTION_RIGHT:
      if (!expandable_) return CControl::OnKey(action);
      SetExpanded(action == ACTION_RIGHT);
      return true;
    case ACTION_UP:
    case ACTION_DOWN:
      GiveFocus(FindNode(*DirectionOf(action)));
      return true;
    case ACTION_PAGE_UP:
    case ACTION_PAGE_DOWN:
      MoveByPage(action == ACTION_PAGE_UP ? Direction::Previous : Direction::Next);
      return true;
    case ACTION_NEXT_ITEM:
    case ACTION_PREVIOUS_ITEM:
      return CControl::OnKey(action);
    case ACTION_SELECT:
      OnActivate();
      return true;
    default:
      return false;
  }
}

void CTreeNodeContainer::MoveByPage(Direction direction) {
  CVerticalListContainer* list = FindList();
  if (list == nullptr) return;
  const Ref<CView> alive = &list->GetView();
  const CView& panel = list->GetContentView();
  const int32_t page = list->GetView().GetHeight();
  const int32_t goal = direction == Direction::Next ? std::max(panel.GetY() - page, page - panel.GetHeight())
                                                    : std::min(panel.GetY() + page, 0);
  Weak<CView> current = &GetView();
  while (current && (direction == Direction::Next ? panel.GetY() > goal : panel.GetY() < goal)) {
    current = AsNode(current.Get())->FindNode(direction);
    GiveFocus(current.Get());
  }
}

CTreeNodeContainer* CTreeNodeContainer::FindParentNode() const {
  return AsNode(FindAncestor(GetView(), gTreeNodeContainerClass));
}

CVerticalListContainer* CTreeNodeContainer::FindList() const {
  const CView* list = FindAncestor(GetView(), gVerticalListContainerClass);
  return list != nullptr ? static_cast<CVerticalListContainer*>(list->GetController()) : nullptr;
}

// The first child on the way down, the last on the way up.
CTreeNodeContainer* CTreeNodeContainer::FindOpenChild(Direction direction) const {
  if (!expandable_ || !expanded_) return nullptr;
  return FindAmongSiblings(
      direction == Direction::Next ? children_.GetFirstChild() : children_.GetLastChild(), direction);
}

CTreeNodeContainer* CTreeNodeContainer::FindPreviousNode() const {
  CTreeNodeContainer* node = FindAmongSiblings(GetView().GetPreviousSibling(), Direction::Previous);
  if (node == nullptr) return FindParentNode();
  while (CTreeNodeContainer* child = node->FindOpenChild(Direction::Previous)) node = child;
  return node;
}

CTreeNodeContainer* CTreeNodeContainer::FindNextNode() const {
  CTreeNodeContainer* next = FindOpenChild(Direction::Next);
  for (const CTreeNodeContainer* node = this; next == nullptr && node != nullptr;
       node = node->FindParentNode()) {
    next = FindAmongSiblings(node->GetView().GetNextSibling(), Direction::Next);
  }
  return next;
}

CView* CTreeNodeContainer::FindNode(Direction direction) const {
  const CTreeNodeContainer* node = direction == Direction::Next ? FindNextNode() : FindPreviousNode();
  return node != nullptr ? &node->GetView() : nullptr;
}

void CTreeNodeContainer::OnEvent(GUI_EVENT_CODE code) {
  switch (code) {
    case GUI_EVENT_KEY_UP:
    case GUI_EVENT_KEY_DOWN:
      OnKey(ActionOfEvent(code));
      break;
    case GUI_EVENT_FOCUS_MOVED:
    case GUI_EVENT_KEY_TAB:
    case GUI_EVENT_KEY_SHIFT_TAB:
      GetView().PostEvent(code);
      break;
    case GUI_EVENT_TREE_COLLAPSE:
    case GUI_EVENT_TREE_EXPAND:
      // These are broadcast to a whole tree, whose focused node may vanish: the topmost one takes over.
      if (!FindParentNode() && !FindAmongSiblings(GetView().GetPreviousSibling(), Direction::Previous)) {
        GiveFocus(&GetView());
      }
      SetExpanded(code == GUI_EVENT_TREE_EXPAND);
      break;
    case GUI_EVENT_FOCUS_GAINED:
      RememberFocusedChild();
      break;
    default:
      break;
  }
}

void CTreeNodeContainer::OnWidthChanged() {
  CControl::OnWidthChanged();
  FollowContentWidth(header_);
  FollowContentWidth(children_);
}

void CTreeNodeContainer::OnHeightChanged() {
  CControl::OnHeightChanged();
  FollowContentHeight(children_);
}
