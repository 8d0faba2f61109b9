# FreeType, which the driver draws its text with and the glyph renderer of the tools renders ahead of time.

# Its stock options without files, compressed fonts, Mac resources and environment variables. The
# automatic hinter fits the fonts, which carry no hints of their own, to the pixels.
file(STRINGS ${VEMO_SOURCES}/freetype/include/freetype/config/ftoption.h freetype_options
     REGEX "^#define (FT|TT|T1|AF|CFF)_[A-Z0-9_]+( +[0-9]+L?)?$")
list(FILTER freetype_options EXCLUDE REGEX
     "USE_LZW|USE_ZLIB|MAC_FONTS|RFORK|ENVIRONMENT|SVG|POSTSCRIPT_NAMES|ADOBE_GLYPH|BDF|GX_VAR|COLOR_LAYERS|EMBEDDED_BITMAPS|INCREMENTAL|SUBPIXEL_RENDERING|COLR")
list(JOIN freetype_options "\n" freetype_options)
file(CONFIGURE OUTPUT ${third_party_include}/freetype_options.h CONTENT "#pragma once
${freetype_options}
#define TT_USE_BYTECODE_INTERPRETER
#define TT_SUPPORT_SUBPIXEL_HINTING_MINIMAL
#define FT_CONFIG_OPTION_DISABLE_STREAM_SUPPORT
")
file(CONFIGURE OUTPUT ${third_party_include}/freetype_modules.h CONTENT
"FT_USE_MODULE(FT_Driver_ClassRec, tt_driver_class)
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Module_Class, autofit_module_class)
FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)
")
third_party_library(freetype ${VEMO_SOURCES}/freetype/src
  base/ftbase.c base/ftbitmap.c base/ftdebug.c base/ftglyph.c base/ftinit.c base/ftstroke.c base/ftsystem.c
  autofit/autofit.c sfnt/sfnt.c smooth/smooth.c truetype/truetype.c)
target_include_directories(freetype SYSTEM PUBLIC ${VEMO_SOURCES}/freetype/include)
target_compile_definitions(freetype PRIVATE FT2_BUILD_LIBRARY
  PUBLIC "FT_CONFIG_OPTIONS_H=<freetype_options.h>" "FT_CONFIG_MODULES_H=<freetype_modules.h>")
