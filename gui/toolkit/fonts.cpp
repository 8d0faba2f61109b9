#include "gui/toolkit/fonts.h"

#include "gui/toolkit/files/file_stream.h"
#include "platform/gfx/raster/glyph_atlas.h"
#include "platform/gfx/raster/glyph_cache.h"
#include "platform/support/firmware_volume.h"

namespace {

struct FONT_ENTRY {
  EFI_GUID File;
  Buffer Data;
  std::unique_ptr<gfx::Typeface> Face;  // reads Data, and goes before it
};

// The atlas goes after the fonts whose caches read it.
struct GLYPH_ATLAS {
  Buffer Data;
  std::vector<gfx::AtlasFace> Faces;  // read Data
};

std::optional<GLYPH_ATLAS> gGlyphAtlas;
std::vector<FONT_ENTRY> gFontTable;
std::unique_ptr<gfx::Typeface> gBuiltinTypeface;

const gfx::Typeface& BuiltinTypeface() {
  if (!gBuiltinTypeface)
    gBuiltinTypeface = gfx::Typeface::Create(FileStreamOpenForRead(kBuiltinFontName)->Data);
  if (!gBuiltinTypeface) StopWithMessage(u"out of memory");
  return *gBuiltinTypeface;
}

void LoadGlyphAtlas() {
  std::optional<Buffer> data = ReadFvRawSection(kGlyphAtlasFile);
  if (!data) return;
  std::optional<std::vector<gfx::AtlasFace>> faces = gfx::ParseGlyphAtlas(*data);
  if (faces) gGlyphAtlas = GLYPH_ATLAS{std::move(*data), std::move(*faces)};
}

void UseGlyphAtlas(gfx::GlyphCache& glyphs) {
  if (!gGlyphAtlas) return;
  const uint32_t checksum = glyphs.FontChecksum();
  const auto face = std::ranges::find(gGlyphAtlas->Faces, checksum, &gfx::AtlasFace::FontChecksum);
  if (face != gGlyphAtlas->Faces.end()) glyphs.UseAtlas(&*face);
}

}  // namespace

EFI_STATUS LoadSetupFonts() {
  ReleaseSetupFonts();
  LoadGlyphAtlas();
  for (const EFI_GUID& file : {kRegularFont, kHeadingFont, kCondensedFont}) {
    std::optional<Buffer> data = ReadFvRawSection(file);
    std::unique_ptr<gfx::Typeface> face = data ? gfx::Typeface::Create(*data) : nullptr;
    if (!face) continue;
    UseGlyphAtlas(face->Glyphs());
    gFontTable.push_back({file, std::move(*data), std::move(face)});
  }
  return EFI_SUCCESS;
}

void ReleaseSetupFonts() {
  gFontTable.clear();
  gBuiltinTypeface.reset();
  gGlyphAtlas.reset();
}

const gfx::Typeface& FindTypeface(const EFI_GUID& file) {
  if (gFontTable.empty()) return BuiltinTypeface();
  const auto entry = std::ranges::find(gFontTable, file, &FONT_ENTRY::File);
  return *(entry != gFontTable.end() ? *entry : gFontTable.front()).Face;
}
