// Advanced mode: the tabs and form pages, with the tool bar above them, the help line and the bottom bar
// below, and the hardware monitor beside them.
#pragma once

#include "gui/setup/frame/layout_node.h"

extern Weak<LAYOUT_NODE> gAdvancedFrameTree;

void BuildAdvancedFrame();

// Makes it the current page, on the main form or else on its first tab.
void ShowAdvancedFrameAtStart();
