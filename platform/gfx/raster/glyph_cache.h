// The glyphs of one font: at each size drawn, where each glyph moves the pen and the mask of its hinted
// outline.
#pragma once

#include <array>
#include <bitset>
#include <map>
#include <memory>

#include "platform/gfx/raster/freetype.h"
#include "platform/gfx/raster/mask.h"
#include "platform/gfx/typeface.h"

namespace gfx {

struct AtlasFace;

class GlyphCache {
 public:
  static constexpr int32_t kLargestSize = 512;
  // Held at once; more empties the cache.
  static constexpr size_t kMostGlyphs = 8192;

  // A glyph fitted to the pixels of one size. Hinting gives it a whole-pixel advance, so that every glyph of
  // a line starts on a pixel and one mask serves all its places.
  struct Rendered {
    GlyphSpacing Spacing;
    Mask Coverage;  // around the origin, on the baseline
  };

  // Takes over the face, which is scalable.
  explicit GlyphCache(FT_Face face);

  const FT_FaceRec& Face() const { return *face_; }
  // The pixels in one of the font's units.
  float ScaleOf(int32_t size) const;

  bool HasGlyph(char32_t code_point) { return Find(code_point).Index != kMissingGlyph; }
  // Identifies the font, for the glyphs that the build rendered from it.
  uint32_t FontChecksum() const;
  // Glyphs that need not be rendered, which must be of this font and outlive the cache; null for none.
  void UseAtlas(const AtlasFace* atlas) { atlas_ = atlas; }

  // Valid until the next call.
  const Rendered& At(char32_t code_point, int32_t size);
  // The hinted outline, for text that is blurred or transformed.
  void AddToPath(Path& path, char32_t code_point, int32_t size, PointF origin);

 private:
  static constexpr uint16_t kMissingGlyph = 0;
  // Latin, Greek and Cyrillic are looked up by index.
  static constexpr char32_t kAlphabetsEnd = 0x500;

  struct Glyph {
    bool Known = false;
    bool TakesRoom = false;
    uint16_t Index = kMissingGlyph;
  };

  struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
  };

  static int32_t PixelSize(int32_t size);
  const Glyph& Find(char32_t code_point);
  Glyph Identify(char32_t code_point) const;
  // Null when the glyph is damaged.
  FT_GlyphSlot Load(uint16_t index, int32_t size, FT_Int32 flags);
  // Null also for a glyph that takes no room.
  FT_GlyphSlot LoadHinted(char32_t code_point, int32_t size);
  // The clock and the readings change their digits while setup runs. Rendering every numeral of a size the
  // first time one is needed keeps the masks, and the pool, from growing with the time shown.
  void RenderNumerals(int32_t size);
  // From the atlas when it has the glyph.
  const Rendered& Obtain(char32_t code_point, int32_t size);
  Rendered Render(char32_t code_point, int32_t size);

  std::unique_ptr<FT_FaceRec, FaceCloser> face_;
  // The size that FreeType has set the face to.
  int32_t loaded_size_ = 0;
  std::array<Glyph, kAlphabetsEnd> alphabets_{};
  std::map<char32_t, Glyph> others_;
  std::map<uint64_t, Rendered> rendered_;
  std::bitset<kLargestSize + 1> numerals_rendered_;
  const AtlasFace* atlas_ = nullptr;
};

}  // namespace gfx
