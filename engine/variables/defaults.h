// The values that loading defaults copies from: what is stored, overlaid with the questions' own defaults and
// then with the platform's defaults images and default boot orders.
#pragma once

#include "engine/variables/variable_cache.h"

struct PAGE_INFO;

// "Optimized" and "fail-safe" to the user.
extern VariableCache gStdDefaultsCache;
extern VariableCache gMfgDefaultsCache;

EFI_STATUS BuildDefaultsCaches();
void FreeDefaultsCaches();

// Gives the working cache and both defaults caches, where they exist, one entry for each variable.
void FitCachesToVariableTable();

// For a page that arrives at run time: enters its questions' defaults into both caches. Those variables that
// are in `unreadable` get the standard default as their working value too.
void ApplyPageControlDefaults(const PAGE_INFO& page, std::span<const VariableIndex> unreadable);
