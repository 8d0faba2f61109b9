// A form's control as a row: its prompt and the widget for its value, bound to the engine. Form pages, the
// favourites tab and the search results are all made of these.
#pragma once

#include "engine/data/setup_tables.h"
#include "gui/setup/frame/layout_node.h"

// The ids of a row's parts, clear of any page's own.
enum : NodeId { RowPrompt = 0x10000, RowValue, RowTimingColumn };

// For a control of the tables, which outlives the row.
LAYOUT_NODE& BuildControlRowNodes(LAYOUT_NODE& list, CONTROL_INFO& control);
// For a copy.
LAYOUT_NODE& BuildControlRowNodes(LAYOUT_NODE& list, std::shared_ptr<CONTROL_INFO> control);

// The look of a row that is not a control's.
LAYOUT_NODE& AppendLinkRow(LAYOUT_NODE& list, Picture arrow);
