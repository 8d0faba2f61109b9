// What happens when the user changes or chooses a control.
#pragma once

#include "engine/data/setup_tables.h"
#include "gui/setup/frame/layout_node.h"

// For a row's value widget: takes a new value into the cache, asks the owning driver, and refreshes the page.
void OnValueWidgetEvent(LAYOUT_NODE& node, CONTROL_EVENT& event);

// A goto, an action or a password.
void ActivateControl(const std::shared_ptr<CONTROL_INFO>& control);
