// Glyphs rendered ahead of time, so that the common text of the first frames needs no rendering. The build
// renders them with the driver's own glyph cache; each face of the file names the font it was rendered from
// by that font's checksum, and a font that does not match renders all its glyphs itself.
#pragma once

#include <optional>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/typeface.h"
#include "platform/support/bytes.h"

namespace gfx {

// The file: a header, then each face's header followed by its glyphs. Each glyph's record is followed by
// its coverage, Width times Height bytes in rows. The glyphs of a face rise by code point, then by size.
struct GLYPH_ATLAS_HEADER {
  uint32_t Signature;
  uint16_t Version;
  uint16_t FaceCount;
};
static_assert(sizeof(GLYPH_ATLAS_HEADER) == 8);

struct GLYPH_ATLAS_FACE {
  uint32_t FontChecksum;
  uint32_t GlyphCount;
};
static_assert(sizeof(GLYPH_ATLAS_FACE) == 8);

#pragma pack(push, 1)
struct GLYPH_ATLAS_GLYPH {
  uint32_t CodePoint;
  uint16_t Size;
  uint8_t Blank;
  uint8_t Reserved;
  int32_t Advance;  // 16.16 pixels
  int16_t LeftShift;
  int16_t RightShift;
  int16_t X;  // of the coverage, from the origin on the baseline
  int16_t Y;
  uint16_t Width;
  uint16_t Height;
};
#pragma pack(pop)
static_assert(sizeof(GLYPH_ATLAS_GLYPH) == 24);

inline constexpr uint32_t kGlyphAtlasSignature = 0x41474D56;  // "VMGA"
inline constexpr uint16_t kGlyphAtlasVersion = 1;

// A glyph of one size as the glyph cache renders it. The coverage lies in the file.
struct AtlasGlyph {
  char32_t CodePoint = 0;
  int32_t Size = 0;
  GlyphSpacing Spacing;
  Rect Area;
  ByteSpan Coverage;

  auto Key() const { return std::pair{CodePoint, Size}; }
};

struct AtlasFace {
  uint32_t FontChecksum = 0;
  std::vector<AtlasGlyph> Glyphs;  // in the order of Key()
};

// The faces of a file that must outlive them. Nothing for a file that is damaged or of another version.
std::optional<std::vector<AtlasFace>> ParseGlyphAtlas(ByteSpan file);

// The glyph of that code point and size, if the face has it.
const AtlasGlyph* FindAtlasGlyph(const AtlasFace& face, char32_t code_point, int32_t size);

}  // namespace gfx
