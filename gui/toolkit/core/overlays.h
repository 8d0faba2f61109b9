// What floats above all pages: the mouse cursor and the tool-tip.
#pragma once

#include <string_view>

#include "platform/gfx/geometry.h"

class CView;

enum class CursorShape { Arrow, Hand };

// They live as long as the screen. The cursor starts in its middle.
void CreateOverlays(CView& screen);

// These do nothing before the screen has a cursor or a tool-tip.
void MoveCursor(gfx::Point position);
void SetCursorShape(CursorShape shape);
void SetCursorVisible(bool visible);
// While something else draws on the screen, the cursor is not drawn either, whatever SetCursorVisible says:
// the pointer cannot act there.
void SetCursorSuspended(bool suspended);
// Below the pointer, `width` pixels wide or, with 0, as wide as its text. Near an edge of the screen it moves
// aside to stay whole.
void ShowToolTipAtPointer(std::u16string_view text, int32_t width = 0);
void HideToolTip();
