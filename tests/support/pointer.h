// The user's hand on a USB tablet, which is plugged into the started board at first use. After each step the
// firmware runs for a moment: started firmware by itself, a desktop that the test opened pass by pass.
#pragma once

#include "platform/gfx/geometry.h"

enum class PointerButton : uint8_t { None = 0, Left = 1, Right = 2, Middle = 4 };

void MovePointer(gfx::Point position);
// PointerButton::None lets go.
void HoldButton(PointerButton button);
void Click(gfx::Point position, PointerButton button = PointerButton::Left);
void Drag(gfx::Point from, gfx::Point to);
// For a click while the firmware is busy, in another driver's callback say: it only waits in the mouse.
void QueueClick(gfx::Point position);
// Positive steps are up.
void TurnWheel(int steps);

// Lets the firmware handle the input that waits, and draw.
void Settle();

constexpr gfx::Point MiddleOf(const gfx::Rect& rect) {
  return {rect.X + rect.Width / 2, rect.Y + rect.Height / 2};
}
