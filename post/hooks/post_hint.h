// Handlers of HOOK_DRAW_POST_LOGO that take the "press a key for setup" hint off the logo screen again, on
// boards that ask for it.
#pragma once

// The line of text.
void ClearPostHintHook();

// The picture that stands for it on a 4K screen.
void Draw4kBoardLogoHook();
