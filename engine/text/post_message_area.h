// The scrolling part of the text screen into which drivers write their POST messages.
#pragma once

#include <string_view>

#include "engine/text/screen_buffer.h"

struct POST_MESSAGE_AREA {
  size_t Left = 0;
  size_t Top = 0;
  // The last row. It may lie beyond the screen, whose last row then takes its place.
  size_t Bottom = kLargeScreenRows;
  size_t Right = kLargeScreenColumns;
  size_t CursorRow = 0;
  size_t CursorColumn = 0;
  // Until the area has been placed, messages are kept but not shown.
  bool Active = false;
};

extern POST_MESSAGE_AREA gPostMessageArea;
extern uint8_t gPostMessageAttribute;

// With `new_line`, the next message starts a row of its own; without, it goes on where this one ends.
void WritePostMessage(std::u16string_view text, bool new_line);

void ScrollPostMessageArea();

// Places the area, with the messages written so far, and shows it. Only the first call moves it.
void MovePostMessageArea(size_t top);

// Lays the messages written so far out for a narrower screen. The caller then changes gScreenColumns.
void ReflowScreenBufferWidth(size_t new_columns);
