// Where POST stands, and which screen it shows. gPostState itself is declared for the engine too.
#pragma once

#include "engine/text/post_services.h"
#include "platform/protocols/post_ui_provider.h"
#include "platform/support/event.h"

// The logo screen is up, rather than the text screen.
extern bool gQuietBootActive;

// Other drivers' POST messages are refused while this is clear, as it is while setup runs.
extern bool gPostMessagesEnabled;

// Polls the hot keys twice a second from the screen's set-up until the boot flow closes it.
extern Event gPostTimerEvent;

extern POST_SCREEN_SETTINGS gPostScreenSettings;

// Where a new start of the driver stands: started, on the text screen, taking messages, no timer yet.
void ResetPostState();
