// Another driver's user interface for POST, with only the members a test gives it.
#pragma once

#include "platform/protocols/post_ui_provider.h"

// Fills in the members that every provider must have, and installs it.
void InstallPostUiProvider(POST_UI_PROVIDER_PROTOCOL& provider);
