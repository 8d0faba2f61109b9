// A form's questions as a tree, in which each goto holds the questions of the form that it leads to.
#pragma once

#include "gui/setup/frame/layout_node.h"

struct PAGE_INFO;

// `list` is a vertical list. `choose` hears of the question whose node was activated.
void AddPageControlsToFavTree(LAYOUT_NODE& list, const PAGE_INFO& page,
                              void (*choose)(CONTROL_INFO& control));
