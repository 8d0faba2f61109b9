// The parts of the text browser's screen that answer to the mouse.
#pragma once

#include "engine/text/input_action.h"

class BROWSER_APPLICATION;

// Consumes a mouse action that lies in one of the areas, unless the page shown is modal.
EFI_STATUS HandleClickAreaAction(BROWSER_APPLICATION& application, INPUT_ACTION& action);
