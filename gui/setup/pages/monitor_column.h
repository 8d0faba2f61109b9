// The hardware monitor at the right of the advanced frame.
#pragma once

#include "gui/setup/frame/layout_node.h"

// `column` is a page container whose timer ticks five times a second. Each tick reads one value.
void BuildHardwareMonitorPanel(LAYOUT_NODE& column);
