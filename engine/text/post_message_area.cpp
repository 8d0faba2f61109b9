#include "engine/text/post_message_area.h"

#include <algorithm>

#include "engine/text/drawing.h"

POST_MESSAGE_AREA gPostMessageArea;
uint8_t gPostMessageAttribute = EFI_WHITE;

namespace {

size_t LastRow() {
  return std::min(gPostMessageArea.Bottom, gScreenRows - 1);
}

void CopyCells(const SCREEN_BUFFER& from, size_t from_cell, size_t to_cell, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    gScreenBuffer->Character[to_cell + i] = from.Character[from_cell + i];
    gScreenBuffer->Attribute[to_cell + i] = from.Attribute[from_cell + i];
  }
}

void BlankCells(size_t first, size_t count) {
  std::fill_n(gScreenBuffer->Character.begin() + first, count, u' ');
  std::fill_n(gScreenBuffer->Attribute.begin() + first, count, EFI_LIGHTGRAY);
}

// Keeps the newest rows that fit below the new top.
void MoveWrittenRows(size_t top) {
  POST_MESSAGE_AREA& area = gPostMessageArea;
  // Continued text lies on the cursor's own row.
  const size_t open_rows = area.CursorColumn > area.Left ? 1 : 0;
  const size_t end = std::min(area.CursorRow + open_rows, gScreenRows);
  const size_t written = Remaining(end, area.Top);
  const size_t kept = std::min(written, Remaining(LastRow() + 1, top));

  const auto before = SaveScreen();
  BlankCells((end - written) * gScreenColumns, written * gScreenColumns);
  CopyCells(*before, (end - kept) * gScreenColumns, top * gScreenColumns, kept * gScreenColumns);
  area.Top = top;
  area.CursorRow = top + Remaining(kept, open_rows);
}

// Draws as much of the text's first line as the row holds, at least one character, and takes that off the
// text.
void DrawPiece(std::u16string_view& text, size_t limit) {
  POST_MESSAGE_AREA& area = gPostMessageArea;
  const std::u16string_view line = text.substr(0, text.find_first_of(u"\r\n"));
  std::u16string_view piece = CutToWidth(line, Remaining(limit, area.CursorColumn));
  if (piece.empty() && area.CursorColumn == 0) piece = line.substr(0, 1);
  DrawText(area.CursorColumn, area.CursorRow, piece, gPostMessageAttribute);
  area.CursorColumn += TextCells(piece);
  text.remove_prefix(piece.size());
}

// Moves the cursor as the break at the start of the text says. A line that was cut has none.
void TakeLineBreak(std::u16string_view& text) {
  const bool carriage_return = text.starts_with(u'\r');
  if (carriage_return) text.remove_prefix(1);
  const bool line_feed = text.starts_with(u'\n');
  if (line_feed) text.remove_prefix(1);
  gPostMessageArea.CursorColumn = 0;
  if (line_feed || !carriage_return) ++gPostMessageArea.CursorRow;
}

void ScrollIfCursorIsBelow(size_t row) {
  if (gPostMessageArea.CursorRow <= row) return;
  ScrollPostMessageArea();
  gPostMessageArea.CursorRow = LastRow();
}

}  // namespace

void WritePostMessage(std::u16string_view text, bool new_line) {
  POST_MESSAGE_AREA& area = gPostMessageArea;
  const size_t limit = new_line ? std::min(area.Right, gScreenColumns) : gScreenColumns;
  // Continued text may have been placed anywhere on the screen.
  const size_t last_row = new_line ? LastRow() : gScreenRows - 1;
  const size_t first_row = std::min(area.Top, area.CursorRow);
  if (new_line && area.CursorRow > last_row) area.CursorColumn = area.Left;

  for (;; TakeLineBreak(text)) {
    ScrollIfCursorIsBelow(last_row);
    DrawPiece(text, limit);
    if (text.empty()) break;
  }
  if (area.Active) {
    AddDirtyRows(first_row, area.CursorRow);
    FlushScreen();
  }

  if (new_line) {
    area.CursorColumn = area.Left;
    ++area.CursorRow;
  } else {
    ScrollIfCursorIsBelow(LastRow());
  }
}

void ScrollPostMessageArea() {
  const POST_MESSAGE_AREA& area = gPostMessageArea;
  const size_t width = Remaining(std::min(area.Right, gScreenColumns), area.Left);
  if (area.Top >= LastRow() || width == 0) return;
  for (size_t row = area.Top; row < LastRow(); ++row) {
    const size_t cell = row * gScreenColumns + area.Left;
    CopyCells(*gScreenBuffer, cell + gScreenColumns, cell, width);
  }
  std::fill_n(&gScreenBuffer->Character[LastRow() * gScreenColumns + area.Left], width, u' ');
}

void MovePostMessageArea(size_t top) {
  POST_MESSAGE_AREA& area = gPostMessageArea;
  if (!area.Active) {
    area.Bottom = std::min(area.Bottom, gScreenRows);
    area.Right = std::min(area.Right, gScreenColumns);
    MoveWrittenRows(std::min(top, LastRow()));
    area.Active = true;
  }
  if (area.CursorRow > area.Top || area.CursorColumn > area.Left) {
    AddDirtyRows(area.Top, area.CursorRow);
    FlushScreen();
  }
}

void ReflowScreenBufferWidth(size_t new_columns) {
  if (!gScreenBuffer || new_columns >= gScreenColumns) return;
  // The cursor's own row may hold continued text.
  const size_t rows = std::min(gPostMessageArea.CursorRow + 1, gScreenRows);
  for (size_t row = 0; row < rows; ++row) {
    CopyCells(*gScreenBuffer, row * gScreenColumns, row * new_columns, new_columns);
  }
  BlankCells(rows * new_columns, rows * (gScreenColumns - new_columns));
}
