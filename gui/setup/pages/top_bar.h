// What the advanced frame and Quick mode share at the top and the bottom of the screen.
#pragma once

#include "gui/setup/frame/layout_node.h"

// The bar's ground, the logo unless the board has none, and the title. Add it before the bar's buttons.
void AppendTopBar(LAYOUT_NODE& page, EFI_STRING_ID title);

// For a "Search on FAQ" button with ATTR_HOVER_REPORT: the hint appears under the pointer, or on Enter.
// The page gets the hint, last of all its nodes, from AppendFaqPopup.
void OnFaqButton(LAYOUT_NODE& button, CONTROL_EVENT& event);
void AppendFaqPopup(LAYOUT_NODE& page);
