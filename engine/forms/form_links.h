// Where references lead, and from which page each form is reached.
#pragma once

#include "engine/data/setup_tables.h"

// Links the pages of one freshly parsed formset, given in the order of their forms.
void BuildFormMap(std::span<PAGE_INFO* const> pages);

// Completes the references that name another formset or device, on all pages.
void ResolveRefTargets();
