# The libraries in the driver, compiled for each target from the Debian sources that scripts/install fetches.
set(VEMO_SOURCES ${VEMO_CACHE}/sources)
if(NOT EXISTS ${VEMO_SOURCES}/bearssl)
  message(FATAL_ERROR "The library sources are missing: run scripts/install.")
endif()

set(third_party_include ${PROJECT_BINARY_DIR}/third_party)

function(third_party_library name root)
  list(TRANSFORM ARGN PREPEND ${root}/ OUTPUT_VARIABLE sources)
  add_library(${name} STATIC ${sources})
  target_compile_options(${name} PRIVATE -O2 -w -fno-sanitize=undefined)
  target_include_directories(${name} SYSTEM PUBLIC ${third_party_include})
endfunction()

# Headers from the system are copied out, so that the cross-compiler never sees the rest of /usr/include.
file(COPY /usr/include/uthash.h DESTINATION ${third_party_include})
file(COPY /usr/include/lzma/LzmaDec.h /usr/include/lzma/LzmaDec.c /usr/include/lzma/Types.h
     DESTINATION ${third_party_include}/lzma_sdk)
third_party_library(lzma_decoder ${third_party_include}/lzma_sdk LzmaDec.c)

set(zlib_sources adler32.c crc32.c inffast.c inflate.c inftrees.c zutil.c)
if(NOT VEMO_FIRMWARE)
  # Tests compress too.
  list(APPEND zlib_sources compress.c deflate.c trees.c uncompr.c)
endif()
third_party_library(zlib ${VEMO_SOURCES}/zlib ${zlib_sources})
target_include_directories(zlib SYSTEM PUBLIC ${VEMO_SOURCES}/zlib)

# libpng's stock configuration without writing, files and the simplified interface.
file(STRINGS ${VEMO_SOURCES}/libpng1.6/scripts/pnglibconf.h.prebuilt png_options REGEX "^#define PNG_")
list(FILTER png_options EXCLUDE REGEX
     "PNG_(WRITE|SIMPLIFIED|STDIO|CONSOLE_IO|CONVERT_tIME|FLOATING|PROGRESSIVE|SAVE_INT|READ_sCAL|sCAL)")
list(JOIN png_options "\n" png_options)
file(CONFIGURE OUTPUT ${third_party_include}/pnglibconf.h CONTENT "#pragma once\n#define PNGLCONF_H\n${png_options}\n")
third_party_library(png ${VEMO_SOURCES}/libpng1.6
  png.c pngerror.c pngget.c pngmem.c pngread.c pngrio.c pngrtran.c pngrutil.c pngset.c pngtrans.c)
target_include_directories(png SYSTEM PUBLIC ${VEMO_SOURCES}/libpng1.6)
target_link_libraries(png PUBLIC zlib)

# FreeType's stock options without files, compressed fonts, Mac resources and environment variables. The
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

# SHA-256 and RSA verification.
third_party_library(bearssl ${VEMO_SOURCES}/bearssl/src
  codec/ccopy.c codec/dec32be.c codec/enc32be.c hash/sha2small.c int/i31_add.c int/i31_bitlen.c int/i31_decmod.c
  int/i31_decode.c int/i31_encode.c int/i31_fmont.c int/i31_modpow2.c int/i31_montmul.c int/i31_muladd.c
  int/i31_ninv31.c int/i31_sub.c int/i31_tmont.c int/i32_div32.c rsa/rsa_i31_pkcs1_vrfy.c rsa/rsa_i31_pub.c
  rsa/rsa_pkcs1_sig_unpad.c)
target_include_directories(bearssl SYSTEM PUBLIC ${VEMO_SOURCES}/bearssl/inc PRIVATE ${VEMO_SOURCES}/bearssl/src)
