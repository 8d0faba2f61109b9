// Measuring, cutting and wrapping text in cells of the text screen. Colour escapes take no room.
#pragma once

#include <string>
#include <vector>

// What is left of `room` after `used`; never wraps around.
constexpr size_t Remaining(size_t room, size_t used) {
  return room > used ? room - used : 0;
}

bool IsWideGlyph(char16_t character);

// The width codes of UEFI strings take no cell, wide glyphs two.
size_t CharacterCells(char16_t character);
size_t TextCells(std::u16string_view text);

// How many leading characters fit.
size_t CountCharsInWidth(std::u16string_view text, size_t cells);
std::u16string_view CutToWidth(std::u16string_view text, size_t cells);

// A text wider than `cells` is cut to `kept_cells` and ends in "...".
std::u16string Abbreviate(std::u16string_view text, size_t cells, size_t kept_cells);

// The same, so that the result is at most `cells` wide.
std::u16string Abbreviate(std::u16string_view text, size_t cells);

// CR, LF and CR LF each end a line.
std::vector<std::u16string_view> SplitLines(std::u16string_view text);
size_t WidestLine(std::u16string_view text);

// Breaks at blanks where it can, and carries the colour from each line to the next. A line holds at least one
// character, however narrow the width.
std::vector<std::u16string> WrapText(std::u16string_view text, size_t width);

// At least 1.
size_t CountWrappedLines(std::u16string_view text, size_t width);
