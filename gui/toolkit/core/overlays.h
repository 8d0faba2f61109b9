// What floats above all pages: the mouse cursor and the tool-tip.
#pragma once

#include <string_view>

#include "platform/gfx/geometry.h"

enum class CursorShape { Arrow, Hand };

// These do nothing before the screen has a cursor or a tool-tip.
void SetCursorShape(CursorShape shape);
// Below the pointer, `width` pixels wide. Not shown within 115 pixels of the screen's right edge or 57 of its
// bottom.
void ShowToolTipAtPointer(std::u16string_view text, int32_t width);
void HideToolTip();
