// The stock handlers of the engine's own hooks. The input mappings and the colour scheme are declared by the
// engine.
#pragma once

#include "engine/text/color_scheme.h"

struct MESSAGE_TEXT;
class VariableCache;

void LoadDefaultsHook(const VariableCache& defaults, const MESSAGE_TEXT* confirmation);

// Makes the main pages roots and takes the internal ones out of the lists.
void AdjustSetupPageLinks();
