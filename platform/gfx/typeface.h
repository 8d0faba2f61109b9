// A TrueType font at any size, with a cache of its measured and rendered glyphs.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/gfx/geometry.h"

namespace gfx {

// Pixels in 16.16 fixed point.
using Fixed = int64_t;
inline constexpr Fixed kFixedOne = 0x10000;

// Distances from the baseline, none negative.
struct FontMetrics {
  float Ascent;
  float Descent;
  float Leading;
};

// Takes the first character, or surrogate pair, off a text that is not empty.
char32_t TakeCodePoint(std::u16string_view& text);

// How a glyph of one size moves the pen. Hinting rounds its advance to whole pixels and moves each of its
// sides by up to about half a pixel, by the shifts given in 64ths of a pixel.
struct GlyphSpacing {
  Fixed Advance = 0;
  int32_t LeftShift = 0;
  int32_t RightShift = 0;
  // A blank has no sides to move.
  bool Blank = false;
};

// Places the glyphs of a line one after another. Where hinting moved two neighbouring sides apart, or
// together, by half a pixel or more, the later glyph moves back, or on, by a whole pixel, so that the gaps
// between letters look even. A blank has no sides of its own: the letters on either side of it are
// corrected as if they met.
class TextPen {
 public:
  // Where the glyph stands; the pen then moves past it. A glyph that takes no room leaves the spacing of
  // its neighbours alone.
  Fixed Place(const GlyphSpacing& glyph);
  // Past the last glyph, from the start of the line.
  Fixed Position() const { return position_; }

 private:
  Fixed position_ = 0;
  std::optional<int32_t> previous_right_shift_;
};

class GlyphCache;

// A size is the height of the em in pixels; 0 or less means kDefaultSize.
class Typeface {
 public:
  static constexpr int32_t kDefaultSize = 12;

  // Null when the data is no TrueType font. The data is not copied and must outlive the typeface.
  static std::unique_ptr<Typeface> Create(std::span<const uint8_t> data);
  ~Typeface();

  FontMetrics Metrics(int32_t size) const;
  bool HasGlyph(char32_t code_point) const;

  // A text is as wide as the sum of its advances and of the pen's corrections between them. A tab counts as
  // a blank, other control characters as nothing.
  GlyphSpacing Spacing(char32_t code_point, int32_t size) const;
  // The pen past the text, which continues a line at `pen`.
  TextPen Measure(std::u16string_view text, int32_t size, TextPen pen = {}) const;
  // On one line, in whole pixels.
  int32_t MeasureText(std::u16string_view text, int32_t size) const;

  GlyphCache& Glyphs() const { return *glyphs_; }

 private:
  explicit Typeface(std::unique_ptr<GlyphCache> glyphs);

  std::unique_ptr<GlyphCache> glyphs_;
};

}  // namespace gfx
