// The one callback of every bound widget.
#pragma once

#include "gui/setup/frame/layout_node.h"

// Hands the event to the node's handlers. A key that reaches a page's root is offered to the hot-key table.
void OnNodeWidgetEvent(LAYOUT_NODE& node, CONTROL_EVENT& event);
