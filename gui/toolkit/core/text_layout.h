// Breaking text into lines, and drawing the lines in the colours that its escapes choose.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gui/toolkit/core/alignment.h"
#include "platform/gfx/paint.h"

namespace gfx {
class Canvas;
class Typeface;
}  // namespace gfx

// A text without its colour escapes, ESC [ ; code ; m, in which ESC may be spelt out as "\x1b".
struct ColoredText {
  struct ColorChange {
    size_t Position;
    gfx::Color Color;
  };

  static ColoredText Parse(std::u16string_view text);

  std::u16string Characters;
  std::vector<ColorChange> Changes;
};

// How many characters the first line of a text takes: at least one.
size_t CountLineCharsWordWrap(std::u16string_view text, const gfx::Typeface& face, int32_t size,
                              int32_t width);
size_t CountLineCharsCharWrap(std::u16string_view text, const gfx::Typeface& face, int32_t size,
                              int32_t width);

struct TEXT_LAYOUT {
  const ColoredText& Text;
  const gfx::Typeface& Face;
  int32_t Size;
  gfx::Rect Rect;
  bool MultiLine;
  bool WordWrap;
  Alignment Horizontal;
  Alignment Vertical;
};

int32_t GetTextBlockHeight(const TEXT_LAYOUT& layout);

// `caret` is the index of the character in front of which it stands.
void DrawTextLayout(const TEXT_LAYOUT& layout, gfx::Canvas& canvas, gfx::Color color, gfx::Blur blur,
                    std::optional<size_t> caret);
