// FreeType, which reads the fonts and rasterises and strokes all shapes.
#pragma once

#include <freetype/freetype.h>

namespace gfx {

// Started on first use. Null without memory, which every FreeType function refuses with an error.
inline FT_Library FreeTypeLibrary() {
  static FT_Library library;
  if (library == nullptr) FT_Init_FreeType(&library);
  return library;
}

}  // namespace gfx
