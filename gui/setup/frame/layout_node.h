// Every page, dialog and pop-up is a tree of nodes. A node names the widget that stands for it, carries that
// widget's attributes, and has an item: where its value comes from and who hears of its events.
//
// Pages are written as constant tables:
//
//   enum : NodeId { Buttons = 1 };
//   constexpr LAYOUT_ROW kRows[] = {
//       {.Id = Buttons, .Widget = WIDGET_PANEL, .Look = {Bounds(0, 708, 1024, 29)}},
//       {.Parent = Buttons, .Widget = WIDGET_BUTTON, .Text = STR_OK, .Look = {kButtonStyle}, .OnActivate =
//       Go},
//   };
//
// Nodes made at run time come from AppendChildNode, and get closures in their item afterwards.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "gui/toolkit/widgets/attributes.h"
#include "gui/toolkit/widgets/control.h"
#include "gui/toolkit/widgets/widget_type.h"

struct CONTROL_INFO;
struct LAYOUT_NODE;

// Private to a page. 0 is the root, and any node that nobody looks for.
using NodeId = uint32_t;

struct LAYOUT_ROW {
  NodeId Parent = 0;
  NodeId Id = 0;
  WIDGET_TYPE Widget = WIDGET_NONE;
  // A string of the driver's own, for a row without `Value`.
  EFI_STRING_ID Text = 0;
  Style Look = {};
  // Of a button.
  EFI_STRING_ID ToolTip = 0;
  ITEM_VALUE_TYPE ValueType = VALUE_STRING;
  ItemValue (*Value)() = nullptr;
  ItemData (*Data)() = nullptr;
  // See NODE_ITEM.
  void (*OnActivate)() = nullptr;
  void (*OnValue)(const ItemValue& value) = nullptr;
  void (*OnClose)() = nullptr;
  void (*OnTick)() = nullptr;
  void (*OnEvent)(LAYOUT_NODE& node, CONTROL_EVENT& event) = nullptr;
};

// Any of the functions may be empty. A handler may destroy its own node or page.
struct NODE_ITEM {
  // Asked again at every update. "No value" leaves the widget as it is.
  std::function<ItemValue()> Value;
  std::function<ItemData()> Data;
  std::function<ControlState()> State;

  // Enter or a click.
  std::function<void()> OnActivate;
  // The user chose or committed a value.
  std::function<void(const ItemValue&)> OnValue;
  // Esc in a page container, or in a list box below it.
  std::function<void()> OnClose;
  // A page container with ATTR_TIMER_PERIOD, while its page is the shown one.
  std::function<void()> OnTick;
  // Every event, before the handlers above.
  std::function<void(LAYOUT_NODE&, CONTROL_EVENT&)> OnEvent;
  EFI_STRING_ID ToolTip = 0;

  // Of a form's row and its parts. It owns the control only when that is a copy made for a repeated row.
  std::shared_ptr<CONTROL_INFO> Control;
  // Seconds until the value is read again by itself; 0 for never.
  uint8_t RefreshCountdown = 0;

  // What the widget was last given.
  ItemValue ShownValue;
  ItemData ShownData;
  ControlState ShownState = ControlState::Normal;
};

// Code that changes data raises a level and leaves the widgets to RefreshNodeTree. Each includes those
// before.
enum REFRESH_LEVEL : uint8_t {
  REFRESH_NONE = 0,
  REFRESH_STATE = 1,
  REFRESH_VALUE = 2,
  REFRESH_CONTENT = 4,
  REFRESH_RECREATE = 8,
};

struct LAYOUT_NODE : RefCounted {
  explicit LAYOUT_NODE(const LAYOUT_ROW& row);
  // Takes the widget off the screen.
  ~LAYOUT_NODE() override;

  // Null until the node has been shown.
  CControl* Widget() const;
  template <typename Control>
  Control* WidgetAs() const {
    return static_cast<Control*>(Widget());
  }

  void Raise(REFRESH_LEVEL level) { RefreshLevel = std::max(RefreshLevel, level); }
  void SetText(std::u16string text);
  LAYOUT_NODE& Root();

  NodeId Id;
  WIDGET_TYPE WidgetType;
  ITEM_VALUE_TYPE ValueType;
  AttributeList Attributes;
  NODE_ITEM Item;
  REFRESH_LEVEL RefreshLevel = REFRESH_CONTENT;
  // Updates, refreshes and the focus chain leave out this node and all below it.
  bool Dormant = false;
  // A row of a long list whose widgets are made only when it comes near the visible part; until then a
  // plain view of about its height holds its place.
  bool Deferred = false;
  Weak<CView> Placeholder;

  LAYOUT_NODE* Parent = nullptr;
  std::vector<Ref<LAYOUT_NODE>> Children;
  Weak<CView> View;
};

// The first row is the root.
Ref<LAYOUT_NODE> BuildPage(std::span<const LAYOUT_ROW> rows);
// Rows without a parent go under `root`. A parent comes before its children.
void AppendRows(LAYOUT_NODE& root, std::span<const LAYOUT_ROW> rows);
LAYOUT_NODE& AppendChildNode(LAYOUT_NODE& parent, const LAYOUT_ROW& row);
// The sibling must have a parent. The new node comes before it in the focus order, and is drawn under it.
LAYOUT_NODE& InsertChildNodeBefore(LAYOUT_NODE& sibling, const LAYOUT_ROW& row);

void RemoveChildNode(LAYOUT_NODE& child);
void RemoveChildNodes(LAYOUT_NODE& parent);
// Takes the widgets of the node and of all below it off the screen. The next refresh makes them again.
void DetachNodeWidgets(LAYOUT_NODE& node);

// Depth first, among the descendants.
LAYOUT_NODE* FindNodeById(const LAYOUT_NODE& root, NodeId id);

// For the parts of a layout table that a board can do without.
ControlState ShownIf(bool shown);
