// Setup proper, as opposed to the Start page and the update utility: the engine's tables and the pages that
// show them.
#pragma once

// The engine's tables and the pages exist; they are dropped when the graphical setup ends.
extern bool gSetupScreensBuilt;
// The board shows no logo.
extern bool gBoardVariantFlag;

// Builds what is missing and shows the advanced frame or Quick mode. When the forms cannot be had, says so
// and ends the graphical setup.
void StartSetupSession();

// After a quit without saving. The language stays: it was stored when it was chosen.
void RestoreSettingsSnapshot();
// Shows all pages in the language of the cached language variable.
void FollowCachedLanguage();
