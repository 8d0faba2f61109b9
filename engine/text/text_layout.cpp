#include "engine/text/text_layout.h"

#include <algorithm>

#include "engine/library/glyphs.h"
#include "engine/text/escape_sequences.h"

namespace {

constexpr char16_t kNarrowCode = 0xFFF0;
constexpr char16_t kWideCode = 0xFFF1;
constexpr char16_t kLastAscii = 0x7F;
constexpr std::u16string_view kEllipsis = u"...";

struct Extent {
  size_t Characters = 0;
  size_t Cells = 0;
};

// The longest start of the text that fits. An escape is never split.
Extent Measure(std::u16string_view text, size_t most_cells) {
  Extent extent;
  while (extent.Characters < text.size()) {
    if (const auto escape = ParseEscapeSequence(text.substr(extent.Characters))) {
      extent.Characters += escape->Length;
      continue;
    }
    const size_t cells = CharacterCells(text[extent.Characters]);
    if (cells > most_cells - extent.Cells) break;
    extent.Cells += cells;
    ++extent.Characters;
  }
  return extent;
}

// Takes the next row off the line.
std::u16string_view TakePiece(std::u16string_view& line, size_t width) {
  const Extent fitting = Measure(line, width);
  size_t length = fitting.Characters;
  size_t dropped = 0;
  if (length < line.size()) {
    const size_t blank = line.substr(0, length).rfind(u' ');
    if (fitting.Cells == 0) {
      ++length;
    } else if (blank != line.npos && blank != 0) {
      length = blank;
      dropped = 1;
    }
  }
  const std::u16string_view piece = line.substr(0, length);
  line.remove_prefix(length + dropped);
  return piece;
}

}  // namespace

bool IsWideGlyph(char16_t character) {
  return character > kLastAscii && GetStringCells({&character, 1}) == 2;
}

size_t CharacterCells(char16_t character) {
  if (character == kNarrowCode || character == kWideCode) return 0;
  return IsWideGlyph(character) ? 2 : 1;
}

size_t TextCells(std::u16string_view text) {
  return Measure(text, SIZE_MAX).Cells;
}

size_t CountCharsInWidth(std::u16string_view text, size_t cells) {
  return Measure(text, cells).Characters;
}

std::u16string_view CutToWidth(std::u16string_view text, size_t cells) {
  return text.substr(0, CountCharsInWidth(text, cells));
}

std::u16string Abbreviate(std::u16string_view text, size_t cells, size_t kept_cells) {
  if (TextCells(text) <= cells) return std::u16string(text);
  return std::u16string(CutToWidth(text, kept_cells)).append(kEllipsis);
}

std::u16string Abbreviate(std::u16string_view text, size_t cells) {
  if (cells < kEllipsis.size()) return std::u16string(CutToWidth(text, cells));
  return Abbreviate(text, cells, cells - kEllipsis.size());
}

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  while (!text.empty()) {
    lines.push_back(text.substr(0, text.find_first_of(u"\r\n")));
    text.remove_prefix(lines.back().size());
    if (text.starts_with(u'\r')) text.remove_prefix(1);
    if (text.starts_with(u'\n')) text.remove_prefix(1);
  }
  return lines;
}

size_t WidestLine(std::u16string_view text) {
  size_t widest = 0;
  for (const auto line : SplitLines(text)) widest = std::max(widest, TextCells(line));
  return widest;
}

std::vector<std::u16string> WrapText(std::u16string_view text, size_t width) {
  std::vector<std::u16string> rows;
  std::u16string color;
  for (auto line : SplitLines(text)) {
    do {
      const std::u16string_view piece = TakePiece(line, width);
      rows.push_back(std::u16string(ParseEscapeSequence(piece) ? u"" : color).append(piece));
      color = CopyLastEscapeSequence(rows.back());
    } while (!line.empty());
  }
  return rows;
}

size_t CountWrappedLines(std::u16string_view text, size_t width) {
  return std::max<size_t>(WrapText(text, width).size(), 1);
}
