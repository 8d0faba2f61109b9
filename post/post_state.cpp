#include "post/post_state.h"

#include "post/security/passwords.h"

POST_STATE gPostState = POST_STATE_STARTED;
bool gQuietBootActive = false;
bool gPostMessagesEnabled = true;
Event gPostTimerEvent;
POST_SCREEN_SETTINGS gPostScreenSettings;

void ResetPostState() {
  gPostState = POST_STATE_STARTED;
  gQuietBootActive = false;
  gPostMessagesEnabled = true;
  gPostTimerEvent.Close();
  gPostScreenSettings = {};
  gSystemAccessLevel = ACCESS_LEVEL_UNDECIDED;
}
