// A TrueType font at any size, with a cache of its measured and rendered glyphs.
#pragma once

#include <memory>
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

  // A text is as wide as the sum of its advances. A tab counts as a blank, other control characters as
  // nothing.
  Fixed Advance(char32_t code_point, int32_t size) const;
  // On one line, truncated to whole pixels.
  int32_t MeasureText(std::u16string_view text, int32_t size) const;

  GlyphCache& Glyphs() const { return *glyphs_; }

 private:
  explicit Typeface(std::unique_ptr<GlyphCache> glyphs);

  std::unique_ptr<GlyphCache> glyphs_;
};

}  // namespace gfx
