// What the widget of a control shows.
#pragma once

#include "engine/data/setup_tables.h"
#include "gui/toolkit/widgets/control.h"

ControlState GetItemState(const CONTROL_INFO& control);

ITEM_VALUE_TYPE GetValueType(const CONTROL_INFO& control);

// A one-of gives the index of its option. When it holds none of its options, the cache is mended first: with
// the default or else the smallest option.
ItemValue GetItemValueText(const CONTROL_INFO& control);

// Its options, range or length limits.
ItemData BuildNodeOptionList(const CONTROL_INFO& control);

// Choosing an option of such a one-of deletes that boot or driver option.
bool IsDeletionList(const CONTROL_INFO& control);
