// Taking the engine's run-time state down.
#pragma once

// Closes the forms and drops the caches and the parsed tables. The setup data, the strings and the installed
// protocols stay. `nested` says that an outer setup is still running. Copes with whatever is absent.
void CleanUpSetupEngine(bool nested = false);
