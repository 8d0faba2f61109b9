#include "gui/setup/frame/node_binding.h"

#include "gui/setup/frame/pages.h"
#include "gui/setup/frame/widget_events.h"
#include "gui/setup/frame/widget_factory.h"

namespace {

bool WantsEvents(const LAYOUT_NODE& node) {
  const NODE_ITEM& item = node.Item;
  const bool is_root_or_list = node.Parent == nullptr || node.WidgetType == WIDGET_LIST_BOX;
  return is_root_or_list || item.OnActivate || item.OnValue || item.OnClose || item.OnTick || item.OnEvent;
}

void BindNodeWidget(LAYOUT_NODE& node, CControl& widget) {
  widget.SetCallbackContext(&node);
  widget.SetFocusable(TakesFocus(node.WidgetType));
  widget.ApplyAttributes(node.Attributes);
  if (!WantsEvents(node)) return;
  // A widget in the middle of an event can outlive its node.
  widget.SetCallback([weak = Weak(&node)](void*, CONTROL_EVENT& event) {
    if (const Ref alive(weak.Get()); alive) OnNodeWidgetEvent(*alive, event);
  });
}

CView* FindParentView(const LAYOUT_NODE& node) {
  if (node.Parent == nullptr) return &GetPageLayer();
  CControl* widget = node.Parent->Widget();
  return widget != nullptr ? &widget->GetContentView() : node.Parent->View.Get();
}

void CreateWidget(LAYOUT_NODE& node) {
  CView* parent = FindParentView(node);
  if (parent == nullptr) return;
  node.View = CreateNodeWidget(node.WidgetType, *parent);
  node.RefreshLevel = REFRESH_CONTENT;
  if (CControl* widget = node.Widget()) BindNodeWidget(node, *widget);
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
  if (chain_outdated && IsPageShown(node.Root())) RebuildFocusChain();
}

void UpdateAndRefresh(LAYOUT_NODE& node) {
  UpdateNodeValues(node);
  RefreshNodeTree(node);
}

void AddNodesToFocusChain(const LAYOUT_NODE& node) {
  if (node.Dormant || node.Item.ShownState == ControlState::Hidden) return;
  if (CControl* widget = node.Widget()) widget->AddToFocusChain();
  for (const auto& child : node.Children) AddNodesToFocusChain(*child);
}
