#include "platform/gfx/raster/glyph_cache.h"

#include "platform/gfx/raster/blend.h"

namespace gfx {
namespace {

constexpr size_t kMostMasks = 8192;
// What changes in a number as it counts.
constexpr std::u32string_view kNumerals = U"0123456789.,:-/";

uint64_t MaskKey(char32_t code_point, int32_t size, int32_t phase) {
  return uint64_t{code_point} << 32 | static_cast<uint32_t>(size * GlyphCache::kPhases + phase);
}

// Control characters, and the marks with which HII strings switch between narrow and wide glyphs.
bool TakesNoRoom(char32_t code_point) {
  return code_point < U' ' || (code_point >= 0xFFF0 && code_point <= 0xFFF2);
}

// A display shows half coverage much darker than half bright, which would make light text look thin.
uint8_t Brightened(uint8_t coverage) {
  return coverage + ScaleByte(coverage, kFullAlpha - coverage) / 2;
}

}  // namespace

GlyphCache::GlyphCache(FT_Face face)
    : face_(face), x_height_(HeightOf(U'x')), capital_height_(HeightOf(U'H')) {}

int32_t GlyphCache::PixelSize(int32_t size) {
  return size > 0 ? std::min(size, kLargestSize) : Typeface::kDefaultSize;
}

float GlyphCache::ScaleOf(int32_t size) const {
  return static_cast<float>(PixelSize(size)) / face_->units_per_EM;
}

FT_GlyphSlot GlyphCache::Load(uint32_t index) {
  return FT_Load_Glyph(face_.get(), index, FT_LOAD_NO_SCALE) == 0 ? face_->glyph : nullptr;
}

float GlyphCache::HeightOf(char32_t code_point) {
  const FT_GlyphSlot slot = Load(FT_Get_Char_Index(face_.get(), code_point));
  return slot != nullptr ? static_cast<float>(slot->metrics.horiBearingY) : 0;
}

GlyphCache::Glyph GlyphCache::Measure(char32_t code_point) {
  if (code_point == U'\t') code_point = U' ';
  const auto index = static_cast<uint16_t>(FT_Get_Char_Index(face_.get(), code_point));
  const FT_GlyphSlot slot = TakesNoRoom(code_point) ? nullptr : Load(index);
  if (slot == nullptr) return {.Known = true};
  return {true, slot->outline.n_points != 0, index, static_cast<uint16_t>(slot->metrics.horiAdvance)};
}

const GlyphCache::Glyph& GlyphCache::Find(char32_t code_point) {
  Glyph& glyph = code_point < kAlphabetsEnd ? alphabets_[code_point] : others_[code_point];
  if (!glyph.Known) glyph = Measure(code_point);
  return glyph;
}

Fixed GlyphCache::Advance(char32_t code_point, int32_t size) {
  return kFixedOne * Find(code_point).Advance * PixelSize(size) / face_->units_per_EM;
}

// The fonts carry no hints. Stretching letters a little, so that the tops of small letters and of capitals
// fall between two rows of pixels, keeps their level strokes sharp.
float GlyphCache::FitToRows(float height, float scale) const {
  if (height <= 0 || x_height_ <= 0 || capital_height_ <= x_height_) return height * scale;
  // Rounding up more often than down keeps small text open.
  constexpr float kRounding = 0.625f;
  const auto rounded = [&](float units) {
    return static_cast<float>(static_cast<int>(units * scale + kRounding));
  };
  const float small = rounded(x_height_);
  const float capital = rounded(capital_height_);
  if (height <= x_height_) return height * small / x_height_;
  if (height >= capital_height_) return capital + (height - capital_height_) * scale;
  return small + (height - x_height_) * (capital - small) / (capital_height_ - x_height_);
}

void GlyphCache::AddToPath(Path& path, char32_t code_point, int32_t size, PointF origin) {
  const Glyph& glyph = Find(code_point);
  const FT_GlyphSlot slot = glyph.Visible ? Load(glyph.Index) : nullptr;
  if (slot == nullptr) return;
  const float scale = ScaleOf(size);
  path.AddOutline(slot->outline, [&](PointF units) {
    const float height = code_point < kAlphabetsEnd ? FitToRows(units.Y, scale) : units.Y * scale;
    return PointF{origin.X + units.X * scale, origin.Y - height};
  });
}

const Mask& GlyphCache::Render(char32_t code_point, int32_t size, int32_t phase) {
  size = PixelSize(size);
  const uint64_t key = MaskKey(code_point, size, phase);
  if (const auto known = masks_.find(key); known != masks_.end()) return known->second;
  if (kNumerals.find(code_point) != kNumerals.npos && !numerals_rendered_[size]) {
    RenderNumerals(size);
    if (const auto known = masks_.find(key); known != masks_.end()) return known->second;
  }
  return RenderNew(key, code_point, size, phase);
}

void GlyphCache::RenderNumerals(int32_t size) {
  for (const char32_t numeral : kNumerals) {
    for (int32_t phase = 0; phase < kPhases; ++phase) {
      const uint64_t key = MaskKey(numeral, size, phase);
      if (!masks_.contains(key)) RenderNew(key, numeral, size, phase);
    }
  }
  numerals_rendered_[size] = true;
}

const Mask& GlyphCache::RenderNew(uint64_t key, char32_t code_point, int32_t size, int32_t phase) {
  if (masks_.size() == kMostMasks) {
    masks_.clear();
    numerals_rendered_.reset();
  }
  Path path;
  AddToPath(path, code_point, size, {static_cast<float>(phase) / kPhases, 0});
  // No sound glyph reaches further than two ems from its origin.
  Mask mask(path, {}, path.Bounds({}).Intersection(Rect{}.Inset(-2 * size)));
  for (uint8_t& coverage : mask.Coverage()) coverage = Brightened(coverage);
  return masks_.emplace(key, std::move(mask)).first->second;
}

}  // namespace gfx
