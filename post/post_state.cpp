#include "post/post_state.h"

POST_STATE gPostState = POST_STATE_STARTED;
bool gQuietBootActive = false;
bool gPostMessagesEnabled = true;
Event gPostTimerEvent;
POST_SCREEN_SETTINGS gPostScreenSettings;
