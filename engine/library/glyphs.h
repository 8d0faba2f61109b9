// Text in the platform's HII font: its width on the text screen, and its picture.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/uefi/graphics_output.h"

// What GetStringGlyphWidth counts for one cell of the text screen.
inline constexpr size_t kGlyphUnitsPerCell = 19;

// A narrow glyph takes one cell and a wide one two.
size_t GetStringGlyphWidth(std::u16string_view text);

inline size_t GetStringCells(std::u16string_view text) {
  return GetStringGlyphWidth(text) / kGlyphUnitsPerCell;
}

void FreeGlyphWidthCache();

struct RenderedText {
  size_t Width;
  size_t Height;
  std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> Pixels;
};

// The first row of the text.
std::optional<RenderedText> RenderStringToBitmap(const std::u16string& text,
                                                 EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
                                                 EFI_GRAPHICS_OUTPUT_BLT_PIXEL background);
