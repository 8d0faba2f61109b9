// Keeping widgets in step with the items of their nodes.
#pragma once

#include "gui/setup/frame/layout_node.h"

// Asks the items of a subtree for their data, value and state, and raises the level of each node that differs
// from what its widget shows.
void UpdateNodeValues(LAYOUT_NODE& node);

// Makes the widgets that the subtree lacks, and applies and clears its levels.
void RefreshNodeTree(LAYOUT_NODE& node);

// Both.
void UpdateAndRefresh(LAYOUT_NODE& node);

// Enough to fill a list twice over; the rows after these get their widgets as they come near, from rows of
// the same kind that have scrolled far away where there are such, and what is left far away is given back.
constexpr size_t kRowsMadeAtOnce = 40;

// Marks the rows of a list from the `first` on as deferred.
void DeferRowsFrom(LAYOUT_NODE& list, size_t first = kRowsMadeAtOnce);
// Makes the widgets of a deferred row now, as of one that is about to be shown.
void RealizeRow(LAYOUT_NODE& row);

// Enters the subtree's widgets into the focus chain, in the order of their nodes.
void AddNodesToFocusChain(const LAYOUT_NODE& node);
