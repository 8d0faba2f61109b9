// The stock handlers of the engine's own hooks. The key and mouse mappings are declared in engine/input.h.
#pragma once

#include "engine/text/color_scheme.h"

struct MESSAGE_TEXT;
class VariableCache;

void LoadDefaultsHook(const VariableCache& defaults, const MESSAGE_TEXT* confirmation);

// Makes the main pages roots and takes the internal ones out of the lists.
void AdjustSetupPageLinks();
