#include "engine/library/glyphs.h"

#include <algorithm>

#include "engine/library/hii.h"
#include "platform/support/pool.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/hii_font.h"

namespace {

// A wide glyph's width, and the widest row that a text is drawn in: that of a 4K screen.
constexpr size_t kWideGlyphPixels = 2 * EFI_GLYPH_WIDTH;
constexpr size_t kWidestTextPage = 3840;

// The width in pixels of each UTF-16 code; 0 until it has been measured.
Buffer gGlyphWidthCache;

// An image that the font protocol allocates, with its pixels.
class FontImage {
 public:
  ~FontImage() {
    if (image_) FreePoolAndNull(image_->Bitmap);
  }

  EFI_IMAGE_OUTPUT** Out() { return image_.Out(); }
  const EFI_IMAGE_OUTPUT* Get() const { return image_.Get(); }

 private:
  PoolPtr<EFI_IMAGE_OUTPUT> image_;
};

std::optional<uint8_t> GlyphPixels(char16_t character) {
  uint8_t& cached = gGlyphWidthCache[character];
  if (cached != 0) return cached;
  FontImage glyph;
  if (EFI_ERROR(gHiiFont->GetGlyph(gHiiFont, character, nullptr, glyph.Out(), nullptr))) return std::nullopt;
  if (glyph.Get() == nullptr) return character == u' ' ? std::nullopt : GlyphPixels(u' ');
  cached = static_cast<uint8_t>(glyph.Get()->Width);
  return cached;
}

}  // namespace

size_t GetStringGlyphWidth(std::u16string_view text) {
  if (EFI_ERROR(LocateHiiProtocols()) || !gGlyphWidthCache.Resize(UINT16_MAX + 1)) return 0;
  size_t pixels = 0;
  for (const char16_t character : text) {
    const auto width = GlyphPixels(character);
    if (!width) break;
    pixels += *width;
  }
  return pixels / EFI_GLYPH_WIDTH * kGlyphUnitsPerCell;
}

void FreeGlyphWidthCache() {
  gGlyphWidthCache = Buffer();
}

std::optional<RenderedText> RenderStringToBitmap(const std::u16string& text,
                                                 EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
                                                 EFI_GRAPHICS_OUTPUT_BLT_PIXEL background) {
  if (EFI_ERROR(LocateHiiProtocols())) return std::nullopt;
  // A page of one row, wide enough for the text in wide glyphs: the platform's own page would be as large as
  // the screen, and all of it filled.
  const size_t page_width = std::clamp<size_t>(text.size() * kWideGlyphPixels, 1, kWidestTextPage);
  std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> pixels(page_width * EFI_GLYPH_HEIGHT);
  EFI_IMAGE_OUTPUT page{static_cast<uint16_t>(page_width), EFI_GLYPH_HEIGHT, pixels.data()};
  EFI_IMAGE_OUTPUT* image = &page;
  const EFI_FONT_DISPLAY_INFO look{foreground, background};
  PoolPtr<EFI_HII_ROW_INFO> rows;
  size_t row_count = 0;
  const EFI_STATUS status = gHiiFont->StringToImage(gHiiFont, EFI_HII_OUT_FLAG_WRAP, text.c_str(), &look,
                                                    &image, 0, 0, rows.Out(), &row_count, nullptr);
  if (EFI_ERROR(status) || row_count == 0) return std::nullopt;

  // The row lies at the top left corner of the page.
  RenderedText rendered{std::min<size_t>(rows->LineWidth, page.Width),
                        std::min<size_t>(rows->LineHeight, page.Height)};
  for (size_t y = 0; y < rendered.Height; ++y) {
    const auto* line = page.Bitmap + y * page.Width;
    rendered.Pixels.insert(rendered.Pixels.end(), line, line + rendered.Width);
  }
  return rendered;
}
