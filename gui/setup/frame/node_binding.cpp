#include "gui/setup/frame/node_binding.h"

#include "gui/setup/frame/pages.h"
#include "gui/setup/frame/widget_events.h"
#include "gui/setup/frame/widget_factory.h"
#include "gui/toolkit/containers/vertical_list_container.h"
#include "gui/toolkit/core/desktop.h"

namespace {

bool RefreshNode(LAYOUT_NODE& node);
void RealizeDeferredRows(LAYOUT_NODE& list, int32_t top, int32_t bottom);

// Lists whose placeholders were made in the refresh under way, to be fitted once its layout is done.
std::vector<Weak<LAYOUT_NODE>> gListsToFit;

bool WantsEvents(const LAYOUT_NODE& node) {
  const NODE_ITEM& item = node.Item;
  const bool is_root_or_list = node.Parent == nullptr || node.WidgetType == WIDGET_LIST_BOX;
  return is_root_or_list || item.OnActivate || item.OnValue || item.OnClose || item.OnTick || item.OnEvent;
}

void AttachCallback(LAYOUT_NODE& node, CControl& widget) {
  if (!WantsEvents(node)) return widget.SetCallback(nullptr);
  // A widget in the middle of an event can outlive its node.
  widget.SetCallback([weak = Weak(&node)](void*, CONTROL_EVENT& event) {
    if (const Ref alive(weak.Get()); alive) OnNodeWidgetEvent(*alive, event);
  });
}

void BindNodeWidget(LAYOUT_NODE& node, CControl& widget) {
  widget.SetCallbackContext(&node);
  widget.SetFocusable(TakesFocus(node.WidgetType));
  widget.ApplyAttributes(node.Attributes);
  AttachCallback(node, widget);
}

// A widget that showed another node of the same attributes reports to this one from now on.
void RebindNodeWidget(LAYOUT_NODE& node, CControl& widget) {
  widget.SetCallbackContext(&node);
  widget.SetFocusable(TakesFocus(node.WidgetType));
  AttachCallback(node, widget);
}

CView* FindParentView(const LAYOUT_NODE& node) {
  if (node.Parent == nullptr) return &GetPageLayer();
  CControl* widget = node.Parent->Widget();
  return widget != nullptr ? &widget->GetContentView() : node.Parent->View.Get();
}

bool HasDeferredRows(const LAYOUT_NODE& list) {
  return std::ranges::any_of(list.Children, [](const auto& row) { return row->Deferred; });
}

void CreateWidget(LAYOUT_NODE& node) {
  CView* parent = FindParentView(node);
  if (parent == nullptr) return;
  node.View = CreateNodeWidget(node.WidgetType, *parent);
  node.RefreshLevel = REFRESH_CONTENT;
  if (CControl* widget = node.Widget()) BindNodeWidget(node, *widget);
  if (auto* list = node.WidgetAs<CVerticalListContainer>(); list != nullptr && HasDeferredRows(node)) {
    list->SetRowSource([weak = Weak(&node)](int32_t top, int32_t bottom) {
      if (const Ref alive(weak.Get()); alive) RealizeDeferredRows(*alive, top, bottom);
    });
  }
}

// What tells rows of different heights apart: their kinds of widget.
uint64_t ShapeOf(const LAYOUT_NODE& row) {
  uint64_t shape = row.WidgetType;
  for (const auto& part : row.Children) shape = shape * 131 + part->WidgetType;
  return shape;
}

ControlState StateOf(const NODE_ITEM& item) {
  return item.State ? item.State() : ControlState::Normal;
}

void HoldPlace(LAYOUT_NODE& row) {
  CView* parent = row.Parent != nullptr ? FindParentView(row) : nullptr;
  if (parent == nullptr) return;
  CView& placeholder = parent->CreateChild();
  // As a widget's constructor does, so that the parent's layout places it.
  parent->OnChildAdded(placeholder);
  placeholder.SetVisible(StateOf(row.Item) != ControlState::Hidden);
  row.Placeholder = &placeholder;
  if (std::ranges::find(gListsToFit, row.Parent, [](const auto& list) { return list.Get(); }) ==
      gListsToFit.end()) {
    gListsToFit.emplace_back(row.Parent);
  }
}

// Each placeholder takes the height of the rows of its shape that have been made.
void FitPlaceholders(LAYOUT_NODE& list) {
  std::vector<std::pair<uint64_t, int32_t>> heights;
  int32_t usual = 0;
  for (const auto& row : list.Children) {
    if (row->Deferred || !row->View || !row->View->IsVisible()) continue;
    if (usual == 0) usual = row->View->GetHeight();
    if (std::ranges::find(heights, ShapeOf(*row), &std::pair<uint64_t, int32_t>::first) == heights.end())
      heights.emplace_back(ShapeOf(*row), row->View->GetHeight());
  }
  const LayoutBatch batch;
  for (const auto& row : list.Children) {
    CView* placeholder = row->Deferred ? row->Placeholder.Get() : nullptr;
    if (placeholder == nullptr) continue;
    const auto known = std::ranges::find(heights, ShapeOf(*row), &std::pair<uint64_t, int32_t>::first);
    placeholder->SetHeight(known != heights.end() ? known->second : usual);
  }
}

void FitPendingLists() {
  for (const auto& list : std::exchange(gListsToFit, {})) {
    if (const Ref alive(list.Get()); alive) FitPlaceholders(*alive);
  }
}

void Realize(LAYOUT_NODE& row) {
  const Ref placeholder(row.Placeholder.Get());
  row.Deferred = false;
  row.Placeholder = nullptr;
  RefreshNode(row);
  auto* list = row.Parent != nullptr ? row.Parent->WidgetAs<CVerticalListContainer>() : nullptr;
  if (!placeholder) return;
  if (list != nullptr && row.View) {
    list->ReplaceItem(*placeholder, *row.View.Get());
  } else if (CView* parent = placeholder->GetParent()) {
    parent->RemoveChild(*placeholder);
  }
}

bool Holds(const CView& row, const CView* view) {
  while (view != nullptr && view != &row) view = view->GetParent();
  return view != nullptr;
}

// Whether the row's widgets are in use beyond being shown: the focus is in them, the list goes on from them,
// or the pointer holds them in a drag.
bool IsInUse(const CView& row, const CVerticalListContainer& list) {
  CDesktop& desktop = CDesktop::GetInstance();
  return list.GetView().GetFocusEntry() == &row ||
         Holds(row, desktop.GetFocusChain().FindItem(FocusDirection::Current)) ||
         Holds(row, desktop.GetPointerDispatcher().GetPressedView());
}

// A placeholder of the row's height takes its place, and the widgets go.
void GiveBack(LAYOUT_NODE& row, CVerticalListContainer& list) {
  const Ref view(row.View.Get());
  CView& column = list.GetContentView();
  CView& placeholder = column.CreateChild();
  column.OnChildAdded(placeholder);
  placeholder.SetHeight(view->GetHeight());
  placeholder.SetVisible(view->IsVisible());
  list.ReplaceItem(*view, placeholder);
  DetachNodeWidgets(row);
  row.Deferred = true;
  row.Placeholder = &placeholder;
}

bool Overlaps(const CView& view, int32_t top, int32_t bottom) {
  return view.GetY() + view.GetHeight() >= top && view.GetY() <= bottom;
}

// Rows whose widgets may go, or show other rows: far from sight and from the stretch asked for, and not in
// use.
std::vector<Ref<LAYOUT_NODE>> FindDistantRows(const LAYOUT_NODE& list, CVerticalListContainer& container,
                                              int32_t top, int32_t bottom) {
  std::vector<Ref<LAYOUT_NODE>> distant;
  for (const auto& row : list.Children) {
    const CView* view = row->Deferred ? nullptr : row->View.Get();
    if (view == nullptr || view->GetParent() != &container.GetContentView()) continue;
    if (Overlaps(*view, top, bottom) || container.IsNearSight(*view) || IsInUse(*view, container)) continue;
    distant.push_back(row);
  }
  return distant;
}

std::vector<Ref<LAYOUT_NODE>> FindDueRows(const LAYOUT_NODE& list, int32_t top, int32_t bottom) {
  std::vector<Ref<LAYOUT_NODE>> due;
  for (const auto& row : list.Children) {
    const CView* placeholder = row->Deferred ? row->Placeholder.Get() : nullptr;
    if (placeholder != nullptr && Overlaps(*placeholder, top, bottom)) due.push_back(row);
  }
  return due;
}

// Whether the widgets made for `shown` can show `wanted` as well: the same kinds of widget, with the same
// attributes and the same sources of what they show, all the way down.
bool IsAlike(const LAYOUT_NODE& shown, const LAYOUT_NODE& wanted) {
  if (shown.Dormant || wanted.Dormant) return shown.Dormant == wanted.Dormant;
  const NODE_ITEM& was = shown.Item;
  const NODE_ITEM& will = wanted.Item;
  const bool same_sources = static_cast<bool>(was.Data) == static_cast<bool>(will.Data) &&
                            static_cast<bool>(was.Value) == static_cast<bool>(will.Value) &&
                            static_cast<bool>(was.State) == static_cast<bool>(will.State);
  return shown.View && shown.WidgetType == wanted.WidgetType && shown.ValueType == wanted.ValueType &&
         same_sources && WantsEvents(shown) == WantsEvents(wanted) && shown.Attributes == wanted.Attributes &&
         std::ranges::equal(shown.Children, wanted.Children,
                            [](const auto& one, const auto& other) { return IsAlike(*one, *other); });
}

void MoveWidgets(LAYOUT_NODE& from, LAYOUT_NODE& to) {
  if (to.Dormant) return;
  to.View = from.View.Get();
  from.View = nullptr;
  to.RefreshLevel = REFRESH_CONTENT;
  if (CControl* widget = to.Widget()) RebindNodeWidget(to, *widget);
  for (size_t index = 0; index < to.Children.size(); ++index)
    MoveWidgets(*from.Children[index], *to.Children[index]);
}

// The widgets of a distant row of the same kind come to show the row in place of its placeholder, which
// goes where they were. Making a row's widgets costs many times what showing other content in them does.
bool TakeOver(LAYOUT_NODE& row, std::vector<Ref<LAYOUT_NODE>>& distant, CVerticalListContainer& list) {
  const auto donor = std::ranges::find_if(distant, [&](const auto& spare) { return IsAlike(*spare, row); });
  const Ref placeholder(row.Placeholder.Get());
  if (donor == distant.end() || !placeholder) return false;
  const Ref<LAYOUT_NODE> spare = *donor;
  distant.erase(donor);
  CView& view = *spare->View.Get();
  placeholder->SetHeight(view.GetHeight());
  placeholder->SetVisible(view.IsVisible());
  list.SwapItems(view, *placeholder);
  MoveWidgets(*spare, row);
  spare->Deferred = true;
  spare->Placeholder = placeholder.Get();
  row.Deferred = false;
  row.Placeholder = nullptr;
  RefreshNode(row);
  return true;
}

void RealizeDeferredRows(LAYOUT_NODE& list, int32_t top, int32_t bottom) {
  auto* container = list.WidgetAs<CVerticalListContainer>();
  if (container == nullptr) return;
  std::vector<Ref<LAYOUT_NODE>> distant = FindDistantRows(list, *container, top, bottom);
  const std::vector<Ref<LAYOUT_NODE>> due = FindDueRows(list, top, bottom);
  // Each frame of a scroll shows what it reaches in the widgets of rows that it left; those that are left
  // over go once it has ended.
  const bool given_back = !container->IsScrolling() && !distant.empty();
  {
    const LayoutBatch batch;
    for (const auto& row : due) {
      if (!TakeOver(*row, distant, *container)) Realize(*row);
    }
    if (given_back) {
      for (const auto& row : distant) GiveBack(*row, *container);
    }
  }
  if (!due.empty()) FitPlaceholders(list);
  if ((given_back || !due.empty()) && IsPageShown(list.Root())) RebuildFocusChain();
}

void ApplyNodeContent(LAYOUT_NODE& node, CControl& widget, REFRESH_LEVEL level) {
  NODE_ITEM& item = node.Item;
  if (level >= REFRESH_CONTENT) {
    if (item.Data) widget.SetItemData(item.ShownData = item.Data());
    widget.SetValueType(node.ValueType);
  }
  if (level >= REFRESH_VALUE && item.Value) {
    if (ItemValue value = item.Value()) widget.SetValue(item.ShownValue = std::move(value));
  }
  item.ShownState = item.State ? item.State() : ControlState::Normal;
  widget.SetState(item.ShownState);
}

// True when the focus chain no longer matches the subtree.
bool RefreshNode(LAYOUT_NODE& node) {
  if (node.Dormant) return false;
  if (node.Deferred) {
    if (!node.Placeholder) HoldPlace(node);
    return false;
  }
  if (node.RefreshLevel == REFRESH_RECREATE) DetachNodeWidgets(node);
  bool chain_outdated = !node.View;
  if (!node.View) CreateWidget(node);

  const REFRESH_LEVEL level = std::exchange(node.RefreshLevel, REFRESH_NONE);
  if (CControl* widget = node.Widget(); widget != nullptr && level != REFRESH_NONE) {
    const ControlState state = node.Item.ShownState;
    ApplyNodeContent(node, *widget, level);
    chain_outdated |= state != node.Item.ShownState;
  }
  for (const auto& child : node.Children) chain_outdated |= RefreshNode(*child);
  return chain_outdated;
}

REFRESH_LEVEL FindChange(const NODE_ITEM& item) {
  const ControlState state = item.State ? item.State() : ControlState::Normal;
  // What changed while a node was hidden is caught up with when it comes back.
  if (state == ControlState::Hidden) return state != item.ShownState ? REFRESH_STATE : REFRESH_NONE;
  if (item.Data && item.Data() != item.ShownData) return REFRESH_CONTENT;
  if (item.Value) {
    if (const ItemValue value = item.Value(); value && value != item.ShownValue) return REFRESH_VALUE;
  }
  return state != item.ShownState ? REFRESH_STATE : REFRESH_NONE;
}

}  // namespace

void UpdateNodeValues(LAYOUT_NODE& node) {
  if (node.Dormant || !node.View) return;
  if (node.RefreshLevel < REFRESH_CONTENT) node.Raise(FindChange(node.Item));
  // A switch fetches its own texts, which a change of language alters while its value stays.
  if (node.WidgetType == WIDGET_SWITCH && node.Item.ShownState != ControlState::Hidden)
    node.Raise(REFRESH_VALUE);
  for (const auto& child : node.Children) UpdateNodeValues(*child);
}

void RefreshNodeTree(LAYOUT_NODE& node) {
  bool chain_outdated = false;
  {
    const LayoutBatch batch;
    chain_outdated = RefreshNode(node);
  }
  FitPendingLists();
  if (chain_outdated && IsPageShown(node.Root())) RebuildFocusChain();
}

void UpdateAndRefresh(LAYOUT_NODE& node) {
  UpdateNodeValues(node);
  RefreshNodeTree(node);
}

void AddNodesToFocusChain(const LAYOUT_NODE& node) {
  // A row that waits for its widgets has none below it either.
  if (node.Dormant || node.Deferred || node.Item.ShownState == ControlState::Hidden) return;
  if (CControl* widget = node.Widget()) widget->AddToFocusChain();
  for (const auto& child : node.Children) AddNodesToFocusChain(*child);
}

void DeferRowsFrom(LAYOUT_NODE& list, size_t first) {
  for (size_t index = first; index < list.Children.size(); ++index) list.Children[index]->Deferred = true;
}

void RealizeRow(LAYOUT_NODE& row) {
  if (!row.Deferred) return;
  {
    const LayoutBatch batch;
    Realize(row);
  }
  if (row.Parent != nullptr) FitPlaceholders(*row.Parent);
  if (IsPageShown(row.Root())) RebuildFocusChain();
}
