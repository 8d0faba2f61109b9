/*
 * Builds trees of nodes from constant table rows and edits them at run time. A parent owns its
 * children by reference while each child points back with a plain pointer, so linking, removal and
 * destruction keep both sides in step. Nodes hold their widgets only weakly; detaching clears
 * those links through the subtree and takes the topmost view out of its parent.
 */
#include "gui/setup/frame/layout_node.h"

#include <algorithm>

#include "engine/library/hii_strings.h"

LAYOUT_NODE::LAYOUT_NODE(const LAYOUT_ROW& row)
    : Id(row.Id), WidgetType(row.Widget), ValueType(row.ValueType), Attributes(row.Look) {
  Item.Value = row.Value;
  // Text wins over a row's Value, and is looked up again at each call instead of being stored.
  if (row.Text != 0) Item.Value = [id = row.Text] { return ItemValue::FromText(GetText(id)); };
  Item.Data = row.Data;
  Item.OnActivate = row.OnActivate;
  Item.OnValue = row.OnValue;
  Item.OnClose = row.OnClose;
  Item.OnTick = row.OnTick;
  Item.OnEvent = row.OnEvent;
  Item.ToolTip = row.ToolTip;
  if (row.ToolTip != 0) Attributes.Set(ATTR_HOVER_REPORT(true));
}

LAYOUT_NODE::~LAYOUT_NODE() {
  DetachNodeWidgets(*this);
  // A child whose handler is running outlives this node.
  for (const auto& child : Children) child->Parent = nullptr;
}

CControl* LAYOUT_NODE::Widget() const {
  CController* controller = View ? View->GetController() : nullptr;
  return controller != nullptr ? controller->AsControl() : nullptr;
}

void LAYOUT_NODE::SetText(std::u16string text) {
  Item.Value = [text = std::move(text)] { return ItemValue::FromText(text); };
  Raise(REFRESH_VALUE);
}

LAYOUT_NODE& LAYOUT_NODE::Root() {
  return Parent != nullptr ? Parent->Root() : *this;
}

Ref<LAYOUT_NODE> BuildPage(std::span<const LAYOUT_ROW> rows) {
  const Ref root(new LAYOUT_NODE(rows.front()));
  AppendRows(*root, rows.subspan(1));
  return root;
}

void AppendRows(LAYOUT_NODE& root, std::span<const LAYOUT_ROW> rows) {
  for (const LAYOUT_ROW& row : rows) {
    // The lookup is used unchecked and covers only descendants of the root, so a named parent must
    // already be in the tree, and a child of the root itself must have Parent 0.
    AppendChildNode(row.Parent == 0 ? root : *FindNodeById(root, row.Parent), row);
  }
}

LAYOUT_NODE& AppendChildNode(LAYOUT_NODE& parent, const LAYOUT_ROW& row) {
  LAYOUT_NODE& child = *parent.Children.emplace_back(new LAYOUT_NODE(row));
  child.Parent = &parent;
  return child;
}

LAYOUT_NODE& InsertChildNodeBefore(LAYOUT_NODE& sibling, const LAYOUT_ROW& row) {
  LAYOUT_NODE& parent = *sibling.Parent;
  const auto place =
      std::ranges::find_if(parent.Children, [&](const auto& child) { return child.Get() == &sibling; });
  LAYOUT_NODE& child = **parent.Children.emplace(place, new LAYOUT_NODE(row));
  child.Parent = &parent;
  return child;
}

void RemoveChildNode(LAYOUT_NODE& child) {
  DetachNodeWidgets(child);
  // Cleared before the erase, which may drop the last reference to the child and destroy it.
  if (LAYOUT_NODE* parent = std::exchange(child.Parent, nullptr)) {
    std::erase_if(parent->Children, [&](const auto& sibling) { return sibling.Get() == &child; });
  }
}

void RemoveChildNodes(LAYOUT_NODE& parent) {
  while (!parent.Children.empty()) {
    // Keeps the node alive until RemoveChildNode has returned.
    const Ref last = parent.Children.back();
    RemoveChildNode(*last);
  }
}

namespace {

void ForgetNodeWidgets(LAYOUT_NODE& node) {
  node.View = nullptr;
  for (const auto& child : node.Children) ForgetNodeWidgets(*child);
}

}  // namespace

void DetachNodeWidgets(LAYOUT_NODE& node) {
  if (const Ref placeholder(node.Placeholder.Get()); placeholder && placeholder->GetParent() != nullptr)
    placeholder->GetParent()->RemoveChild(*placeholder);
  const Ref view(node.View.Get());
  if (!view) return;
  // Done before the view is removed, so that whatever the removal sets off finds no widgets in
  // these nodes.
  ForgetNodeWidgets(node);
  if (CView* parent = view->GetParent()) parent->RemoveChild(*view);
}

// With repeated ids the first in that order wins; the root itself is not tested.
LAYOUT_NODE* FindNodeById(const LAYOUT_NODE& root, NodeId id) {
  for (const auto& child : root.Children) {
    if (child->Id == id) return child.Get();
    if (LAYOUT_NODE* found = FindNodeById(*child, id)) return found;
  }
  return nullptr;
}

ControlState ShownIf(bool shown) {
  return shown ? ControlState::Normal : ControlState::Hidden;
}
