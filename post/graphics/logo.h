// The sign-on logo with its badges and the setup hint: handlers of HOOK_DRAW_POST_LOGO.
#pragma once

#include <string>

#include "platform/support/bytes.h"

// Also the hook's default.
void DrawPostLogoHook();

// The hint as a picture, on screens where a line of text would be too small to read.
void Draw4kPostLogoHook();

// These two put anything in the hint's place.
void DrawPostHintText(const std::u16string& text);
void DrawPostHintPicture(ByteSpan file);

bool IsScreen4k();
