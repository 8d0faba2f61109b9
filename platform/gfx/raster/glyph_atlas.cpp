/*
 * Reads an atlas front to back through one ByteReader, glyphs nested in faces, and looks glyphs up
 * in the result. The first unsound record fails the whole parse, so a caller gets all the faces or
 * none. Parsing enforces the strictly rising keys on which the binary search relies.
 */
#include "platform/gfx/raster/glyph_atlas.h"

#include <algorithm>

#include "platform/gfx/raster/glyph_cache.h"

namespace gfx {
namespace {

constexpr int32_t kLargestSize = GlyphCache::kLargestSize;
// No sound glyph reaches further than two ems from its origin.
constexpr int32_t kFarthestReach = 2 * kLargestSize;

// Width and height are zero together or not at all, and neither passes 2048, so one glyph claims
// at most 4 MiB of coverage.
bool IsSound(const GLYPH_ATLAS_GLYPH& record) {
  const auto within = [](int32_t value) { return value >= -kFarthestReach && value <= kFarthestReach; };
  return record.Size > 0 && record.Size <= kLargestSize && record.Blank <= 1 && within(record.X) &&
         within(record.Y) && record.Width <= 2 * kFarthestReach && record.Height <= 2 * kFarthestReach &&
         (record.Width == 0) == (record.Height == 0);
}

std::optional<AtlasGlyph> ReadGlyph(ByteReader& reader) {
  const auto record = reader.Read<GLYPH_ATLAS_GLYPH>();
  if (!reader.Ok() || !IsSound(record)) return std::nullopt;
  const ByteSpan coverage = reader.Bytes(size_t{record.Width} * record.Height);
  if (!reader.Ok()) return std::nullopt;
  return AtlasGlyph{.CodePoint = record.CodePoint,
                    .Size = record.Size,
                    .Spacing = {.Advance = record.Advance,
                                .LeftShift = record.LeftShift,
                                .RightShift = record.RightShift,
                                .Blank = record.Blank != 0},
                    .Area = {record.X, record.Y, record.Width, record.Height},
                    .Coverage = coverage};
}

std::optional<AtlasFace> ReadFace(ByteReader& reader) {
  const auto header = reader.Read<GLYPH_ATLAS_FACE>();
  // Checked before the reserve, so that a damaged count cannot ask for a huge allocation.
  if (!reader.Ok() || header.GlyphCount > GlyphCache::kMostGlyphs) return std::nullopt;
  AtlasFace face{.FontChecksum = header.FontChecksum};
  face.Glyphs.reserve(header.GlyphCount);
  for (uint32_t i = 0; i < header.GlyphCount; ++i) {
    std::optional<AtlasGlyph> glyph = ReadGlyph(reader);
    // Keys must rise strictly: after code point 65 at size 16 may come 65 at 18 or 66 at 12, but a
    // second 65 at 16 fails.
    if (!glyph || (!face.Glyphs.empty() && face.Glyphs.back().Key() >= glyph->Key())) return std::nullopt;
    face.Glyphs.push_back(*glyph);
  }
  return face;
}

}  // namespace

std::optional<std::vector<AtlasFace>> ParseGlyphAtlas(ByteSpan file) {
  ByteReader reader(file);
  const auto header = reader.Read<GLYPH_ATLAS_HEADER>();
  if (!reader.Ok() || header.Signature != kGlyphAtlasSignature || header.Version != kGlyphAtlasVersion)
    return std::nullopt;
  std::vector<AtlasFace> faces;
  for (uint16_t i = 0; i < header.FaceCount; ++i) {
    std::optional<AtlasFace> face = ReadFace(reader);
    if (!face) return std::nullopt;
    faces.push_back(std::move(*face));
  }
  // Bytes left after the last face mean that the counts and the data disagree.
  if (!reader.AtEnd()) return std::nullopt;
  return faces;
}

const AtlasGlyph* FindAtlasGlyph(const AtlasFace& face, char32_t code_point, int32_t size) {
  const std::pair key{code_point, size};
  // The search stops at the first key not below the wanted one, which may be a larger key or the
  // end, hence the comparison below.
  const auto found = std::ranges::lower_bound(face.Glyphs, key, {}, &AtlasGlyph::Key);
  return found != face.Glyphs.end() && found->Key() == key ? &*found : nullptr;
}

}  // namespace gfx
