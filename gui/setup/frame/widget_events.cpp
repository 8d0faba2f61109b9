#include "gui/setup/frame/widget_events.h"

#include "engine/library/hii_strings.h"
#include "engine/text/hot_key_table.h"
#include "gui/setup/frame/pages.h"
#include "gui/toolkit/core/desktop.h"
#include "gui/toolkit/core/overlays.h"
#include "gui/toolkit/widgets/front_end.h"
#include "platform/uefi/simple_text_input.h"

namespace {

// By value, because a handler may replace itself.
template <typename Handler, typename... Arguments>
bool Call(Handler handler, Arguments&&... arguments) {
  if (handler) handler(arguments...);
  return static_cast<bool>(handler);
}

bool Activate(LAYOUT_NODE& node, CONTROL_EVENT& event) {
  const ItemValue* value = event.Get<ItemValue>();
  if (value != nullptr && node.Item.OnValue) return Call(node.Item.OnValue, *value);
  return Call(node.Item.OnActivate);
}

bool Close(LAYOUT_NODE& node) {
  // A list box uses up its Esc, so the key would never reach the page around it.
  const bool climbs = node.WidgetType == WIDGET_LIST_BOX;
  for (LAYOUT_NODE* owner = &node; owner != nullptr; owner = climbs ? owner->Parent : nullptr) {
    if (Call(owner->Item.OnClose)) return true;
  }
  return false;
}

// Only the screenshot key works inside a modal dialog.
bool OfferHotKey() {
  const KEY_DATA_RECORD key = CDesktop::GetInstance().GetLastKey();
  if (gModalDialogOpen && key.ScanCode != SCAN_F12) return false;
  DispatchHotKey(key);
  return true;
}

}  // namespace

void OnNodeWidgetEvent(LAYOUT_NODE& node, CONTROL_EVENT& event) {
  const bool is_root = node.Parent == nullptr && IsPageShown(node);
  Call(node.Item.OnEvent, node, event);
  if (event.Handled) return;

  switch (event.Code) {
    case CONTROL_EVENT_ACTIVATE:
      event.Handled = Activate(node, event);
      break;
    case CONTROL_EVENT_CLOSE:
      event.Handled = Close(node) || (is_root && OfferHotKey());
      break;
    case CONTROL_EVENT_TICK:
      if (IsPageShown(node.Root())) Call(node.Item.OnTick);
      break;
    case CONTROL_EVENT_POINTER_ENTER:
      if (node.Item.ToolTip != 0) ShowToolTipAtPointer(GetText(node.Item.ToolTip));
      break;
    case CONTROL_EVENT_POINTER_LEAVE:
      if (node.Item.ToolTip != 0) HideToolTip();
      break;
    default:
      event.Handled = is_root && OfferHotKey();
  }
}
