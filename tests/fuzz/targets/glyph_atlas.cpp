// The glyphs that the build rendered ahead of time, as the display reads them when it opens.
#include "platform/gfx/raster/glyph_atlas.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/support/built_files.h"

namespace {

void Run(ByteSpan file) {
  const auto faces = gfx::ParseGlyphAtlas(file);
  if (!faces) return;
  for (const gfx::AtlasFace& face : *faces) {
    for (const gfx::AtlasGlyph& glyph : face.Glyphs) {
      Require(glyph.Coverage.size() == static_cast<size_t>(glyph.Area.Width * glyph.Area.Height),
              "the coverage fills the glyph's area");
      Touch(glyph.Coverage);
    }
  }
}

const FuzzTargetRegistration kGlyphAtlas(
    "glyph_atlas", [] { return Inputs{ReadBuiltFile("generated/fonts/common_glyphs.atlas")}; }, Run);

}  // namespace
