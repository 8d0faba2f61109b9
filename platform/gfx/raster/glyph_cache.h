// The glyphs of one font: their advances and outlines, and their masks at the sizes that were drawn.
#pragma once

#include <bitset>
#include <map>
#include <memory>

#include "platform/gfx/raster/freetype.h"
#include "platform/gfx/raster/mask.h"
#include "platform/gfx/typeface.h"

namespace gfx {

class GlyphCache {
 public:
  // Positions within a pixel at which a glyph is rendered.
  static constexpr int32_t kPhases = 4;

  // Takes over the face, which is scalable.
  explicit GlyphCache(FT_Face face);

  const FT_FaceRec& Face() const { return *face_; }
  // The pixels in one of the font's units.
  float ScaleOf(int32_t size) const;

  bool HasGlyph(char32_t code_point) { return Find(code_point).Index != kMissingGlyph; }
  Fixed Advance(char32_t code_point, int32_t size);
  void AddToPath(Path& path, char32_t code_point, int32_t size, PointF origin);
  // Around an origin at (phase / kPhases, 0). Valid until the next call.
  const Mask& Render(char32_t code_point, int32_t size, int32_t phase);

 private:
  static constexpr uint16_t kMissingGlyph = 0;
  static constexpr int32_t kLargestSize = 512;
  // Latin, Greek and Cyrillic are looked up by index.
  static constexpr char32_t kAlphabetsEnd = 0x500;

  struct Glyph {
    bool Known = false;
    bool Visible = false;
    uint16_t Index = kMissingGlyph;
    uint16_t Advance = 0;  // in the font's units
  };

  struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
  };

  static int32_t PixelSize(int32_t size);
  const Glyph& Find(char32_t code_point);
  Glyph Measure(char32_t code_point);
  // Null when the glyph is damaged.
  FT_GlyphSlot Load(uint32_t index);
  float HeightOf(char32_t code_point);
  float FitToRows(float height, float scale) const;
  // The clock and the readings change their digits while setup runs. Rendering every numeral of a size, at
  // every phase, the first time one is drawn keeps the masks, and the pool, from growing with the time shown.
  void RenderNumerals(int32_t size);
  const Mask& RenderNew(uint64_t key, char32_t code_point, int32_t size, int32_t phase);

  std::unique_ptr<FT_FaceRec, FaceCloser> face_;
  float x_height_;
  float capital_height_;
  std::array<Glyph, kAlphabetsEnd> alphabets_{};
  std::map<char32_t, Glyph> others_;
  std::map<uint64_t, Mask> masks_;
  std::bitset<kLargestSize + 1> numerals_rendered_;
};

}  // namespace gfx
