# The libraries in the driver, compiled for each target from the Debian sources that scripts/install fetches.
include(${CMAKE_CURRENT_LIST_DIR}/third_party_library.cmake)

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

include(${CMAKE_CURRENT_LIST_DIR}/freetype.cmake)

# SHA-256 and RSA verification.
third_party_library(bearssl ${VEMO_SOURCES}/bearssl/src
  codec/ccopy.c codec/dec32be.c codec/enc32be.c hash/sha2small.c int/i31_add.c int/i31_bitlen.c int/i31_decmod.c
  int/i31_decode.c int/i31_encode.c int/i31_fmont.c int/i31_modpow2.c int/i31_montmul.c int/i31_muladd.c
  int/i31_ninv31.c int/i31_sub.c int/i31_tmont.c int/i32_div32.c rsa/rsa_i31_pkcs1_vrfy.c rsa/rsa_i31_pub.c
  rsa/rsa_pkcs1_sig_unpad.c)
target_include_directories(bearssl SYSTEM PUBLIC ${VEMO_SOURCES}/bearssl/inc PRIVATE ${VEMO_SOURCES}/bearssl/src)
