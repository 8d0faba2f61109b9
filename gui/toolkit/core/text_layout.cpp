#include "gui/toolkit/core/text_layout.h"

#include <utility>

#include "platform/gfx/canvas.h"
#include "platform/gfx/typeface.h"
#include "platform/support/strings.h"

namespace {

constexpr size_t kMostLines = 50;
constexpr int32_t kLineGap = 4;
constexpr int32_t kCaretHeight = 16;

constexpr uint64_t kFirstColorCode = 30;
constexpr gfx::Color kEscapeColors[] = {
    0xFF000000, 0xFFFF0037, 0xFF178918, 0xFFFFF100, 0xFF5BEBE5, 0xFFF421CC, 0xFF08E0E0, 0xFF9E9E9E,
    0xFF101010, 0xFF1010FF, 0xFF10FF10, 0xFF10FFFF, 0xFFFF1010, 0xFFFF10F0, 0xFFFFFF10, 0xFFFFFFFF,
};

// The code stands between the first two semicolons.
std::optional<gfx::Color> ColorOfEscape(std::u16string_view escape) {
  if (std::ranges::count(escape, u';') < 2) return std::nullopt;
  const uint64_t index =
      StringToNumber(escape.substr(escape.find(u';') + 1), NumberBase::Decimal) - kFirstColorCode;
  return kEscapeColors[index < std::size(kEscapeColors) ? index : 0];
}

bool IsBlank(char32_t character) {
  return character <= u' ';
}

// Characters from Start on; Length includes the blanks or the newline at which the line was broken.
struct Line {
  size_t Start;
  size_t Length;
};

std::vector<Line> BreakLines(const TEXT_LAYOUT& layout) {
  const std::u16string_view text = layout.Text.Characters;
  const auto count = layout.WordWrap ? CountLineCharsWordWrap : CountLineCharsCharWrap;
  const size_t most_lines = layout.MultiLine ? kMostLines : 1;
  std::vector<Line> lines;
  for (size_t start = 0; start < text.size() && lines.size() < most_lines; start += lines.back().Length) {
    lines.push_back({start, count(text.substr(start), layout.Face, layout.Size, layout.Rect.Width)});
  }
  if ((text.empty() || text.ends_with(u'\n')) && lines.size() < most_lines) lines.push_back({text.size(), 0});
  return lines;
}

// The empty line behind a final newline is there for the caret, and takes no room.
int32_t BlockHeight(const TEXT_LAYOUT& layout, const std::vector<Line>& lines) {
  const size_t count = lines.size() - (lines.size() > 1 && lines.back().Length == 0 ? 1 : 0);
  return static_cast<int32_t>(count) * (layout.Size + kLineGap);
}

int32_t Offset(Alignment alignment, int32_t spare) {
  return alignment == Alignment::Center ? spare / 2 : alignment == Alignment::End ? spare : 0;
}

int32_t LineLeft(const TEXT_LAYOUT& layout, std::u16string_view line) {
  if (layout.Horizontal == Alignment::Start) return layout.Rect.X;
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  return layout.Rect.X + Offset(layout.Horizontal,
                                std::max(layout.Rect.Width - layout.Face.MeasureText(line, layout.Size), 0));
}

// The glyphs sit in the middle of their line, whatever the face's own idea of line spacing.
int32_t FirstBaseline(const TEXT_LAYOUT& layout, const std::vector<Line>& lines) {
  const gfx::FontMetrics metrics = layout.Face.Metrics(layout.Size);
  const int32_t spare = layout.Rect.Height - BlockHeight(layout, lines);
  const auto in_line = static_cast<int32_t>(
      (static_cast<float>(layout.Size + kLineGap + 1) + metrics.Ascent - metrics.Descent) / 2);
  return layout.Rect.Y + Offset(layout.Vertical, lines.size() > 1 ? std::max(spare, 0) : spare) + in_line;
}

void DrawLine(const TEXT_LAYOUT& layout, gfx::Canvas& canvas, Line line, gfx::Point origin, gfx::Color color,
              gfx::Blur blur) {
  const std::u16string_view text = layout.Text.Characters;
  const size_t end = line.Start + line.Length;
  size_t position = line.Start;
  gfx::TextPen pen;
  const auto draw_until = [&](size_t stop) {
    if (stop <= position) return;
    const std::u16string_view run = text.substr(position, stop - position);
    canvas.DrawText(run, origin, layout.Face, layout.Size, color, blur, pen);
    pen = layout.Face.Measure(run, layout.Size, pen);
    position = stop;
  };
  for (const ColoredText::ColorChange& change : layout.Text.Changes) {
    if (change.Position >= end) break;
    draw_until(change.Position);
    color = change.Color;
  }
  draw_until(end);
}

}  // namespace

ColoredText ColoredText::Parse(std::u16string_view text) {
  ColoredText parsed;
  while (!text.empty()) {
    const size_t start = std::min({text.find(u"\x1b["), text.find(u"\\x1b["), text.size()});
    parsed.Characters += text.substr(0, start);
    const std::u16string_view escape = text.substr(start, text.substr(start).find(u'm'));
    if (const auto color = ColorOfEscape(escape))
      parsed.Changes.push_back({parsed.Characters.size(), *color});
    text.remove_prefix(std::min(start + escape.size() + 1, text.size()));
  }
  return parsed;
}

size_t CountLineCharsWordWrap(std::u16string_view text, const gfx::Typeface& face, int32_t size,
                              int32_t width) {
  gfx::TextPen pen;
  size_t word_start = 0;
  // After the last underscore of the line's first word: names such as TPM_RH_OWNER break there.
  size_t after_underscore = 0;
  // Blanks in front of the first word do not make it a later one.
  bool after_word = false;
  bool after_blank = false;
  for (std::u16string_view rest = text; !rest.empty();) {
    const size_t position = text.size() - rest.size();
    const char32_t character = gfx::TakeCodePoint(rest);
    if (character == u'\n') return position + 1;
    const bool starts_word = std::exchange(after_blank, IsBlank(character)) && !after_blank;
    if (starts_word && after_word) word_start = position;
    after_word |= !after_blank;
    pen.Place(face.Spacing(character, size));
    // Blanks may hang over the edge.
    if (pen.Position() / gfx::kFixedOne <= width || after_blank) {
      if (character == u'_' && word_start == 0) after_underscore = text.size() - rest.size();
      continue;
    }
    if (word_start != 0) return word_start;
    if (after_underscore != 0) return after_underscore;
    return position != 0 ? position : text.size() - rest.size();
  }
  return text.size();
}

size_t CountLineCharsCharWrap(std::u16string_view text, const gfx::Typeface& face, int32_t size,
                              int32_t width) {
  std::u16string_view rest = text;
  for (gfx::TextPen pen; !rest.empty();) {
    pen.Place(face.Spacing(gfx::TakeCodePoint(rest), size));
    if (pen.Position() >= width * gfx::kFixedOne) break;
  }
  return text.size() - rest.size();
}

int32_t GetTextBlockHeight(const TEXT_LAYOUT& layout) {
  return layout.Rect.Width <= 0 || layout.Text.Characters.empty() ? 0
                                                                  : BlockHeight(layout, BreakLines(layout));
}

void DrawTextLayout(const TEXT_LAYOUT& layout, gfx::Canvas& canvas, gfx::Color color, gfx::Blur blur,
                    std::optional<size_t> caret) {
  const std::vector<Line> lines = BreakLines(layout);
  int32_t baseline = FirstBaseline(layout, lines);
  for (const Line& line : lines) {
    const std::u16string_view text =
        std::u16string_view(layout.Text.Characters).substr(line.Start, line.Length);
    const int32_t left = LineLeft(layout, text);
    DrawLine(layout, canvas, line, {left, baseline}, color, blur);
    if (caret && (*caret < line.Start + line.Length || &line == &lines.back())) {
      const int32_t x = left + layout.Face.MeasureText(text.substr(0, *caret - line.Start), layout.Size);
      canvas.DrawLine({x, baseline + kLineGap / 2}, {x, baseline + kLineGap / 2 - kCaretHeight}, 1, color);
      caret.reset();
    }
    baseline += layout.Size + kLineGap;
    if (baseline > layout.Rect.Bottom()) break;
  }
}
