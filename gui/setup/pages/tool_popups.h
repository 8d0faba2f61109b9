// The language list and the lighting switch, which drop down from their buttons.
#pragma once

#include "gui/setup/frame/layout_node.h"

// On every page that has the button, so that the hot key finds it. Clear of the pages' own ids.
enum : NodeId { LightingButton = 0x30000 };

void OnLanguageButton(LAYOUT_NODE& button, CONTROL_EVENT& event);
