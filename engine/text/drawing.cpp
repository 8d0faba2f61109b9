#include "engine/text/drawing.h"

#include <algorithm>

#include "engine/text/escape_sequences.h"

namespace {

constexpr size_t kShadowColumns = 2;
constexpr size_t kShadowRows = 1;

size_t ScreenCells() {
  return gScreenColumns * gScreenRows;
}

void DrawFrameEdge(size_t left, size_t row, size_t width, char16_t first, char16_t last) {
  for (size_t column = 1; column + 1 < std::min(width, gScreenColumns); ++column) {
    DrawCharacter(left + column, row, BOXDRAW_HORIZONTAL, kKeepAttribute);
  }
  DrawCharacter(left, row, first, kKeepAttribute);
  DrawCharacter(left + width - 1, row, last, kKeepAttribute);
}

}  // namespace

void DrawText(size_t column, size_t row, std::u16string_view text, uint8_t attribute) {
  if (row >= gScreenRows || column >= gScreenColumns) return;
  size_t cell = row * gScreenColumns + column;
  uint8_t current = attribute;
  while (!text.empty() && cell < ScreenCells()) {
    if (const auto escape = ParseEscapeSequence(text)) {
      current = escape->Apply(attribute);
      text.remove_prefix(escape->Length);
      continue;
    }
    const size_t cells = std::min(CharacterCells(text.front()), ScreenCells() - cell);
    if (cells != 0) gScreenBuffer->Character[cell] = text.front();
    if (current != kKeepAttribute) std::fill_n(&gScreenBuffer->Attribute[cell], cells, current);
    cell += cells;
    text.remove_prefix(1);
  }
}

void DrawCharacter(size_t column, size_t row, char16_t character, uint8_t attribute) {
  DrawText(column, row, {&character, 1}, attribute);
}

void DrawTextAligned(size_t left, size_t right, size_t row, TextAlignment alignment, std::u16string_view text,
                     uint8_t attribute) {
  const size_t room = Remaining(right, left);
  const size_t spare = Remaining(room, TextCells(text));
  switch (alignment) {
    case TextAlignment::Centre:
      return DrawText(left + spare / 2, row, CutToWidth(text, room), attribute);
    case TextAlignment::Right:
      return DrawText(left + spare, row, text, attribute);
    case TextAlignment::Left:
      return DrawText(left, row, text, attribute);
  }
}

void DrawWrappedText(size_t column, size_t row, size_t width, size_t most_lines, std::u16string_view text,
                     uint8_t attribute) {
  size_t drawn = 0;
  for (const std::u16string& line : WrapText(text, width)) {
    if (drawn < most_lines && TextCells(line) != 0) DrawText(column, row + drawn++, line, attribute);
  }
}

void PutCharAtCell(char16_t character, size_t cell) {
  DrawCharacter(cell % gScreenColumns, cell / gScreenColumns, character, EFI_WHITE);
}

void FillScreenArea(size_t left, size_t top, size_t width, size_t height, uint8_t attribute) {
  width = std::min(width, Remaining(gScreenColumns - 1, left));
  height = std::min(height, Remaining(gScreenRows - 1, top));
  if (width == 0) return;
  for (size_t row = top; row < top + height; ++row) {
    const size_t cell = row * gScreenColumns + left;
    std::fill_n(&gScreenBuffer->Character[cell], width, u' ');
    std::fill_n(&gScreenBuffer->Attribute[cell], width, attribute);
    // A wide glyph on the edge would lose its right half.
    if (left != 0 && IsWideGlyph(gScreenBuffer->Character[cell - 1]))
      gScreenBuffer->Character[cell - 1] = u' ';
  }
}

void DrawBoxFrame(size_t left, size_t top, size_t width, size_t height) {
  if (width == 0 || height == 0) return;
  DrawFrameEdge(left, top, width, BOXDRAW_DOWN_RIGHT, BOXDRAW_DOWN_LEFT);
  for (size_t row = 1; row + 1 < std::min(height, gScreenRows + 1); ++row) {
    DrawCharacter(left, top + row, BOXDRAW_VERTICAL, kKeepAttribute);
    DrawCharacter(left + width - 1, top + row, BOXDRAW_VERTICAL, kKeepAttribute);
  }
  DrawFrameEdge(left, top + height - 1, width, BOXDRAW_UP_RIGHT, BOXDRAW_UP_LEFT);
}

void DrawBoxSeparator(size_t left, size_t row, size_t width) {
  DrawFrameEdge(left, row, width, BOXDRAW_VERTICAL_RIGHT, BOXDRAW_VERTICAL_LEFT);
}

void DrawWindow(size_t left, size_t top, size_t width, size_t height, uint8_t attribute, bool with_frame,
                bool with_shadow) {
  if (with_shadow) FillScreenArea(left + kShadowColumns, top + kShadowRows, width, height, EFI_BLACK);
  FillScreenArea(left, top, width, height, attribute);
  if (with_frame) DrawBoxFrame(left, top, width, height);
}
