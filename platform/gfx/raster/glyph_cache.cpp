#include "platform/gfx/raster/glyph_cache.h"

#include <freetype/tttables.h>

#include "platform/gfx/raster/blend.h"
#include "platform/gfx/raster/glyph_atlas.h"

namespace gfx {
namespace {

// What changes in a number as it counts.
constexpr std::u32string_view kNumerals = U"0123456789.,:-/";
// FreeType's own hinting: the font's instructions where it has them, its automatic hinter otherwise.
constexpr FT_Int32 kHintedLoad = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL;
constexpr FT_Int32 kRowsHintedLoad = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT;
// FreeType measures scaled glyphs in 26.6 fixed point.
constexpr float kFreeTypeUnitsPerPixel = 64;
constexpr Fixed kFixedPerFreeTypeUnit = kFixedOne / static_cast<Fixed>(kFreeTypeUnitsPerPixel);

uint64_t GlyphKey(char32_t code_point, int32_t size) {
  return uint64_t{code_point} << 32 | static_cast<uint32_t>(size);
}

// Control characters, and the marks with which HII strings switch between narrow and wide glyphs.
bool TakesNoRoom(char32_t code_point) {
  return code_point < U' ' || (code_point >= 0xFFF0 && code_point <= 0xFFF2);
}

// A display shows half coverage much darker than half bright, which would make light text look thin.
uint8_t Brightened(uint8_t coverage) {
  return coverage + ScaleByte(coverage, kFullAlpha - coverage) / 2;
}

bool IsFigure(char32_t code_point) {
  return code_point >= U'0' && code_point <= U'9';
}

void AddHintedOutline(Path& path, const FT_Outline& outline, PointF origin) {
  path.AddOutline(outline, [&](PointF units) {
    return PointF{origin.X + units.X / kFreeTypeUnitsPerPixel, origin.Y - units.Y / kFreeTypeUnitsPerPixel};
  });
}

}  // namespace

GlyphCache::GlyphCache(FT_Face face) : face_(face) {}

int32_t GlyphCache::PixelSize(int32_t size) {
  return size > 0 ? std::min(size, kLargestSize) : Typeface::kDefaultSize;
}

uint32_t GlyphCache::FontChecksum() const {
  const auto* header = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face_.get(), FT_SFNT_HEAD));
  return header ? static_cast<uint32_t>(header->CheckSum_Adjust) : 0;
}

float GlyphCache::ScaleOf(int32_t size) const {
  return static_cast<float>(PixelSize(size)) / face_->units_per_EM;
}

GlyphCache::Glyph GlyphCache::Identify(char32_t code_point) const {
  if (code_point == U'\t') code_point = U' ';
  if (TakesNoRoom(code_point)) return {.Known = true};
  return {true, true, static_cast<uint16_t>(FT_Get_Char_Index(face_.get(), code_point))};
}

const GlyphCache::Glyph& GlyphCache::Find(char32_t code_point) {
  Glyph& glyph = code_point < kAlphabetsEnd ? alphabets_[code_point] : others_[code_point];
  if (!glyph.Known) glyph = Identify(code_point);
  return glyph;
}

FT_GlyphSlot GlyphCache::Load(uint16_t index, int32_t size, FT_Int32 flags) {
  if (size != loaded_size_) {
    if (FT_Set_Pixel_Sizes(face_.get(), 0, static_cast<FT_UInt>(size)) != 0) return nullptr;
    loaded_size_ = size;
  }
  if (FT_Load_Glyph(face_.get(), index, flags) != 0) return nullptr;
  return face_->glyph->format == FT_GLYPH_FORMAT_OUTLINE ? face_->glyph : nullptr;
}

// The hinter keeps the figures at the one width that they share, so that numbers line up, but would fit
// their stems to the pixels as it does a letter's and so move some figures within that width more than
// others: the gaps in a number would differ by a pixel. Figures are fitted to the rows alone.
FT_GlyphSlot GlyphCache::LoadHinted(char32_t code_point, int32_t size) {
  const Glyph& glyph = Find(code_point);
  if (!glyph.TakesRoom) return nullptr;
  return Load(glyph.Index, size, IsFigure(code_point) ? kRowsHintedLoad : kHintedLoad);
}

void GlyphCache::AddToPath(Path& path, char32_t code_point, int32_t size, PointF origin) {
  if (const FT_GlyphSlot slot = LoadHinted(code_point, PixelSize(size))) {
    AddHintedOutline(path, slot->outline, origin);
  }
}

const GlyphCache::Rendered& GlyphCache::At(char32_t code_point, int32_t size) {
  size = PixelSize(size);
  const uint64_t key = GlyphKey(code_point, size);
  if (const auto known = rendered_.find(key); known != rendered_.end()) return known->second;
  if (kNumerals.find(code_point) != kNumerals.npos && !numerals_rendered_[size]) {
    RenderNumerals(size);
    if (const auto known = rendered_.find(key); known != rendered_.end()) return known->second;
  }
  return Obtain(code_point, size);
}

void GlyphCache::RenderNumerals(int32_t size) {
  for (const char32_t numeral : kNumerals) {
    if (!rendered_.contains(GlyphKey(numeral, size))) Obtain(numeral, size);
  }
  numerals_rendered_[size] = true;
}

const GlyphCache::Rendered& GlyphCache::Obtain(char32_t code_point, int32_t size) {
  if (rendered_.size() == kMostGlyphs) {
    rendered_.clear();
    numerals_rendered_.reset();
  }
  const AtlasGlyph* known = atlas_ ? FindAtlasGlyph(*atlas_, code_point, size) : nullptr;
  Rendered rendered =
      known ? Rendered{known->Spacing, Mask(known->Area, known->Coverage)} : Render(code_point, size);
  return rendered_.emplace(GlyphKey(code_point, size), std::move(rendered)).first->second;
}

GlyphCache::Rendered GlyphCache::Render(char32_t code_point, int32_t size) {
  Rendered rendered;
  if (const FT_GlyphSlot slot = LoadHinted(code_point, size)) {
    rendered.Spacing = {.Advance = slot->advance.x * kFixedPerFreeTypeUnit,
                        .LeftShift = static_cast<int32_t>(slot->lsb_delta),
                        .RightShift = static_cast<int32_t>(slot->rsb_delta),
                        .Blank = slot->outline.n_points == 0};
    Path path;
    AddHintedOutline(path, slot->outline, {});
    // No sound glyph reaches further than two ems from its origin.
    rendered.Coverage = Mask(path, {}, path.Bounds({}).Intersection(Rect{}.Inset(-2 * size)));
    for (uint8_t& coverage : rendered.Coverage.Coverage()) coverage = Brightened(coverage);
  }
  return rendered;
}

}  // namespace gfx
