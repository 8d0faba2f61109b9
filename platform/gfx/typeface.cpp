#include "platform/gfx/typeface.h"

#include "platform/gfx/raster/glyph_cache.h"

namespace gfx {

char32_t TakeCodePoint(std::u16string_view& text) {
  constexpr char16_t kHighSurrogates = 0xD800;
  constexpr char16_t kLowSurrogates = 0xDC00;
  constexpr int kSurrogateBits = 10;
  constexpr char32_t kFirstPair = 0x10000;
  const auto is_in = [](char16_t unit, char16_t range) {
    return unit >> kSurrogateBits == range >> kSurrogateBits;
  };

  const char16_t first = text.front();
  text.remove_prefix(1);
  if (!is_in(first, kHighSurrogates) || text.empty() || !is_in(text.front(), kLowSurrogates)) return first;
  const char16_t second = text.front();
  text.remove_prefix(1);
  return kFirstPair +
         static_cast<char32_t>((first - kHighSurrogates) << kSurrogateBits | (second - kLowSurrogates));
}

Fixed TextPen::Place(const GlyphSpacing& glyph) {
  constexpr int32_t kHalfPixel = 32;
  constexpr int kPixelShift = 6;
  if (glyph.Advance == 0) return position_;
  if (previous_right_shift_ && !glyph.Blank)
    position_ += ((glyph.LeftShift - *previous_right_shift_ + kHalfPixel) >> kPixelShift) * kFixedOne;
  const Fixed at = position_;
  position_ += glyph.Advance;
  if (!glyph.Blank) previous_right_shift_ = glyph.RightShift;
  return at;
}

std::unique_ptr<Typeface> Typeface::Create(std::span<const uint8_t> data) {
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(FreeTypeLibrary(), data.data(), static_cast<FT_Long>(data.size()), 0, &face) != 0)
    return nullptr;
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  return std::unique_ptr<Typeface>(new Typeface(std::make_unique<GlyphCache>(face)));
}

Typeface::Typeface(std::unique_ptr<GlyphCache> glyphs) : glyphs_(std::move(glyphs)) {}
Typeface::~Typeface() = default;

FontMetrics Typeface::Metrics(int32_t size) const {
  const FT_FaceRec& face = glyphs_->Face();
  const auto pixels = [&](int units) {
    return static_cast<float>(std::max(units, 0)) * glyphs_->ScaleOf(size);
  };
  return {pixels(face.ascender), pixels(-face.descender),
          pixels(face.height - face.ascender + face.descender)};
}

bool Typeface::HasGlyph(char32_t code_point) const {
  return glyphs_->HasGlyph(code_point);
}

GlyphSpacing Typeface::Spacing(char32_t code_point, int32_t size) const {
  return glyphs_->At(code_point, size).Spacing;
}

TextPen Typeface::Measure(std::u16string_view text, int32_t size, TextPen pen) const {
  while (!text.empty()) pen.Place(Spacing(TakeCodePoint(text), size));
  return pen;
}

int32_t Typeface::MeasureText(std::u16string_view text, int32_t size) const {
  return static_cast<int32_t>(Measure(text, size).Position() / kFixedOne);
}

}  // namespace gfx
