// A scroll panel with a row for each boot option, which the user drags into another order.
#pragma once

#include "gui/setup/frame/layout_node.h"

// Gives `list` a row for each option of `order` that exists and is not hidden, and makes their widgets; the
// list must have its own. Its OnValue then gets the whole order, with the entries that have no row in place.
void FillBootOrderList(LAYOUT_NODE& list, std::span<const uint16_t> order, const Style& row_look);

// The picture of a floppy, an optical or a USB drive, or else of a disk.
uint16_t GetBootOptionIcon(uint16_t number);
