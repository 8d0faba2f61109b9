/*
 * Checks that the glyphs stored in an atlas file equal what the fonts render, and that the parser
 * reads a well-formed file and refuses damaged ones. The first test looks up each built font's
 * face in the build's atlas by checksum, then asks two glyph caches for the same glyphs, one with
 * the atlas and one without. The other tests need no fonts: Atlas writes a file with one face in
 * memory, which ParseGlyphAtlas reads and FindAtlasGlyph searches.
 */
#include "platform/gfx/raster/glyph_atlas.h"

#include <gmock/gmock.h>

#include "platform/gfx/raster/glyph_cache.h"
#include "tests/support/built_files.h"

namespace gfx {
namespace {

using testing::ElementsAreArray;

// Members are destroyed in reverse order, so the face goes before the bytes that it was created
// from. Keep Data in front of Face.
struct BuiltFont {
  ByteVector Data;
  std::unique_ptr<Typeface> Face;
};

BuiltFont LoadFont(const char* name) {
  BuiltFont font{ReadBuiltFile(std::string("generated/fonts/") + name + ".ttf")};
  font.Face = Typeface::Create(font.Data);
  return font;
}

void ExpectSame(const GlyphCache::Rendered& taken, const GlyphCache::Rendered& rendered) {
  EXPECT_EQ(taken.Spacing.Advance, rendered.Spacing.Advance);
  EXPECT_EQ(taken.Spacing.LeftShift, rendered.Spacing.LeftShift);
  EXPECT_EQ(taken.Spacing.RightShift, rendered.Spacing.RightShift);
  EXPECT_EQ(taken.Spacing.Blank, rendered.Spacing.Blank);
  EXPECT_EQ(taken.Coverage.Area(), rendered.Coverage.Area());
  Mask taken_mask = taken.Coverage, rendered_mask = rendered.Coverage;
  EXPECT_THAT(taken_mask.Coverage(), ElementsAreArray(rendered_mask.Coverage()));
}

// The atlas of the build against the same fonts rendered now: a cache that takes its glyphs from the atlas
// must give what one without it renders, for the glyphs of the atlas and for the others.
TEST(GlyphAtlas, EveryGlyphOfTheBuildIsTheOneRenderedNow) {
  const ByteVector file = ReadBuiltFile("generated/fonts/common_glyphs.atlas");
  const std::optional<std::vector<AtlasFace>> faces = ParseGlyphAtlas(file);
  ASSERT_TRUE(faces);
  size_t matched = 0;
  for (const char* name : {"regular", "heading", "condensed"}) {
    const BuiltFont with_atlas = LoadFont(name), without = LoadFont(name);
    GlyphCache& atlas_glyphs = with_atlas.Face->Glyphs();
    const auto face = std::ranges::find(*faces, atlas_glyphs.FontChecksum(), &AtlasFace::FontChecksum);
    // A font without a face in the atlas is passed over here, so the count of matches at the end
    // is what keeps the test from passing with nothing compared.
    if (face == faces->end()) continue;
    ++matched;
    atlas_glyphs.UseAtlas(&*face);
    for (const AtlasGlyph& glyph : face->Glyphs) {
      SCOPED_TRACE(testing::Message() << name << " U+" << std::hex << uint32_t{glyph.CodePoint} << std::dec
                                      << " at " << glyph.Size);
      const GlyphCache::Rendered taken = atlas_glyphs.At(glyph.CodePoint, glyph.Size);
      // Compares the mask's bytes with the stored ones as a single run from the top left pixel of
      // its area, so the rows must follow one another without gaps. Equal pixels alone would not
      // show that the atlas was used, hence the message.
      EXPECT_THAT(std::span(taken.Coverage.At(taken.Coverage.Area().X, taken.Coverage.Area().Y),
                            glyph.Coverage.size()),
                  ElementsAreArray(glyph.Coverage))
          << "not taken from the atlas";
      ExpectSame(taken, without.Face->Glyphs().At(glyph.CodePoint, glyph.Size));
    }
    // Neither in the atlas: a size that it lacks, and a character of another language.
    for (const auto& [code_point, size] : {std::pair{U'Q', 40}, std::pair{U'Ж', 15}})
      ExpectSame(atlas_glyphs.At(code_point, size), without.Face->Glyphs().At(code_point, size));
  }
  EXPECT_EQ(matched, 2u) << "the regular and the heading font";
}

// Writes the glyphs in the order given, without sorting or checking them, so that a test can also
// make files that break the rules. Each glyph is followed by one coverage byte per pixel: 5 x 9
// gives 45 bytes for kA, and kSpace has none.
ByteVector Atlas(std::span<const GLYPH_ATLAS_GLYPH> glyphs, uint16_t version = kGlyphAtlasVersion) {
  ByteWriter writer;
  writer.Write(GLYPH_ATLAS_HEADER{kGlyphAtlasSignature, version, 1})
      .Write(GLYPH_ATLAS_FACE{.FontChecksum = 7, .GlyphCount = static_cast<uint32_t>(glyphs.size())});
  for (const GLYPH_ATLAS_GLYPH& glyph : glyphs)
    writer.Write(glyph).Fill(size_t{glyph.Width} * glyph.Height, 0x80);
  return writer.Take();
}

constexpr GLYPH_ATLAS_GLYPH kA{
    .CodePoint = 'A', .Size = 12, .Advance = 7 << 16, .X = 1, .Y = -9, .Width = 5, .Height = 9};
constexpr GLYPH_ATLAS_GLYPH kSpace{.CodePoint = ' ', .Size = 12, .Blank = 1, .Advance = 3 << 16};

TEST(GlyphAtlas, ReadsGlyphsAndFindsThemByCodePointAndSize) {
  // Ascending by code point and then by size: the space (0x20) at 12, 'A' (0x41) at 12, 'A' at 14.
  const GLYPH_ATLAS_GLYPH glyphs[] = {kSpace, kA, {.CodePoint = 'A', .Size = 14, .Width = 1, .Height = 1}};
  const ByteVector file = Atlas(glyphs);
  const auto faces = ParseGlyphAtlas(file);
  ASSERT_TRUE(faces);
  ASSERT_EQ(faces->size(), 1u);
  const AtlasFace& face = faces->front();
  EXPECT_EQ(face.FontChecksum, 7u);
  const AtlasGlyph* a = FindAtlasGlyph(face, U'A', 12);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Area, (Rect{1, -9, 5, 9}));
  EXPECT_EQ(a->Spacing.Advance, 7 * kFixedOne);
  EXPECT_EQ(a->Coverage.size(), 45u);
  EXPECT_TRUE(FindAtlasGlyph(face, U' ', 12)->Spacing.Blank);
  // Size 13 lies between the two stored sizes of 'A', so this shows that the nearest size is not
  // taken instead.
  EXPECT_FALSE(FindAtlasGlyph(face, U'A', 13));
  EXPECT_FALSE(FindAtlasGlyph(face, U'B', 12));
}

TEST(GlyphAtlas, RefusesADamagedFile) {
  // Together with the next array this demands strictly ascending glyphs: neither a step back nor
  // an equal neighbour passes.
  const GLYPH_ATLAS_GLYPH kOutOfOrder[] = {kA, kSpace};
  const GLYPH_ATLAS_GLYPH kTwice[] = {kA, kA};
  // 3 x 0 pixels need no coverage bytes, so the file's length is still consistent and only the
  // mismatch of the two sides gives it away.
  const GLYPH_ATLAS_GLYPH kWidthWithoutHeight[] = {{.CodePoint = 'A', .Size = 12, .Width = 3}};
  const GLYPH_ATLAS_GLYPH kNoSize[] = {{.CodePoint = 'A'}};
  // The left edge fits in 16 bits, but the right edge, 32767 + 1, does not.
  const GLYPH_ATLAS_GLYPH kFarAway[] = {
      {.CodePoint = 'A', .Size = 12, .X = INT16_MAX, .Width = 1, .Height = 1}};
  const GLYPH_ATLAS_GLYPH kOne[] = {kA};
  const ByteVector one = Atlas(kOne);
  ByteVector longer = one;
  longer.push_back(0);
  ByteVector wrong_signature = one;
  wrong_signature[0] ^= 1;

  const struct {
    const char* what;
    ByteVector file;
  } cases[] = {
      {"out of order", Atlas(kOutOfOrder)},
      {"a glyph twice", Atlas(kTwice)},
      {"width without height", Atlas(kWidthWithoutHeight)},
      {"no size", Atlas(kNoSize)},
      {"beyond any glyph's reach", Atlas(kFarAway)},
      {"another version", Atlas(kOne, kGlyphAtlasVersion + 1)},
      {"another signature", wrong_signature},
      {"coverage cut short", ByteVector(one.begin(), one.end() - 1)},
      {"bytes after the last face", longer},
      {"empty", {}},
  };
  for (const auto& [what, file] : cases) EXPECT_FALSE(ParseGlyphAtlas(file)) << what;
}

}  // namespace
}  // namespace gfx
