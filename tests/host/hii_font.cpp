// A font that has every character, and draws each as a filled cell.
#include "platform/uefi/hii_font.h"

#include "platform/support/pool.h"
#include "platform/support/protocols.h"
#include "platform/uefi/hii.h"
#include "tests/host/parts.h"
#include "tests/host/text_console.h"

namespace host {
namespace {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

size_t WidthOf(std::u16string_view text) {
  return (text.size() + std::ranges::count_if(text, IsWideCharacter)) * EFI_GLYPH_WIDTH;
}

Pixel ColorOf(std::u16string_view text, const EFI_FONT_DISPLAY_INFO* look) {
  const bool blank = text.find_first_not_of(u' ') == std::u16string_view::npos;
  return look == nullptr ? Pixel{} : blank ? look->BackgroundColor : look->ForegroundColor;
}

// Into the caller's page: the text's cells from the top left corner, the rest of the page in the background.
void RenderInto(std::u16string_view text, const EFI_FONT_DISPLAY_INFO* look, EFI_IMAGE_OUTPUT& page) {
  for (size_t y = 0; y < page.Height; ++y) {
    for (size_t x = 0; x < page.Width; ++x) {
      const bool inside = y < EFI_GLYPH_HEIGHT && x < WidthOf(text);
      page.Bitmap[y * page.Width + x] =
          inside ? ColorOf(text, look) : (look != nullptr ? look->BackgroundColor : Pixel{});
    }
  }
}

EFI_STATUS Render(std::u16string_view text, const EFI_FONT_DISPLAY_INFO* look, EFI_IMAGE_OUTPUT** image) {
  if (*image != nullptr) {
    RenderInto(text, look, **image);
    return EFI_SUCCESS;
  }
  const Pixel color = ColorOf(text, look);
  const std::vector<Pixel> pixels(WidthOf(text) * EFI_GLYPH_HEIGHT, color);
  PoolPtr<Pixel> bitmap(static_cast<Pixel*>(CopyToPool(BytesOfElements(pixels))));
  if (bitmap) *image = static_cast<EFI_IMAGE_OUTPUT*>(AllocatePoolMemory(sizeof(**image)));
  if (*image == nullptr) return EFI_OUT_OF_RESOURCES;
  **image = {static_cast<uint16_t>(WidthOf(text)), EFI_GLYPH_HEIGHT, bitmap.Release()};
  return EFI_SUCCESS;
}

EFI_STATUS StringToImage(EFI_HII_FONT_PROTOCOL*, uint32_t, const char16_t* text,
                         const EFI_FONT_DISPLAY_INFO* look, EFI_IMAGE_OUTPUT** image, size_t, size_t,
                         EFI_HII_ROW_INFO** rows, size_t* row_count, size_t*) {
  if (rows != nullptr) {
    // A page of the caller's holds what fits of the row.
    const size_t width = *image != nullptr ? std::min<size_t>(WidthOf(text), (*image)->Width) : WidthOf(text);
    *rows = static_cast<EFI_HII_ROW_INFO*>(
        CopyToPool(BytesOf(EFI_HII_ROW_INFO{.LineHeight = EFI_GLYPH_HEIGHT, .LineWidth = width})));
    *row_count = *rows != nullptr ? 1 : 0;
  }
  return Render(text, look, image);
}

EFI_STATUS GetGlyph(EFI_HII_FONT_PROTOCOL*, char16_t character, const EFI_FONT_DISPLAY_INFO* look,
                    EFI_IMAGE_OUTPUT** image, size_t*) {
  return Render({&character, 1}, look, image);
}

EFI_HII_FONT_PROTOCOL gFont{.StringToImage = StringToImage, .GetGlyph = GetGlyph};

}  // namespace

void InstallHiiFont() {
  InstallProtocolOnNewHandle(gFont);
}

}  // namespace host
