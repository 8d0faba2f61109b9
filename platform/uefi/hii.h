// HII packages and package lists, string blocks and simple fonts.
#pragma once

#include "platform/uefi/status.h"

struct [[gnu::packed]] EFI_HII_PACKAGE_LIST_HEADER {
  EFI_GUID PackageListGuid;
  uint32_t PackageLength;
};
static_assert(sizeof(EFI_HII_PACKAGE_LIST_HEADER) == 20);

struct [[gnu::packed]] EFI_HII_PACKAGE_HEADER {
  uint32_t Length : 24;
  uint32_t Type : 8;
};
static_assert(sizeof(EFI_HII_PACKAGE_HEADER) == 4);

inline constexpr uint8_t EFI_HII_PACKAGE_TYPE_ALL = 0x00;
inline constexpr uint8_t EFI_HII_PACKAGE_TYPE_GUID = 0x01;
inline constexpr uint8_t EFI_HII_PACKAGE_FORMS = 0x02;
inline constexpr uint8_t EFI_HII_PACKAGE_STRINGS = 0x04;
inline constexpr uint8_t EFI_HII_PACKAGE_FONTS = 0x05;
inline constexpr uint8_t EFI_HII_PACKAGE_IMAGES = 0x06;
inline constexpr uint8_t EFI_HII_PACKAGE_SIMPLE_FONTS = 0x07;
inline constexpr uint8_t EFI_HII_PACKAGE_DEVICE_PATH = 0x08;
inline constexpr uint8_t EFI_HII_PACKAGE_END = 0xDF;

// The language's code follows, then the string blocks.
struct [[gnu::packed]] EFI_HII_STRING_PACKAGE_HDR {
  EFI_HII_PACKAGE_HEADER Header;
  uint32_t HdrSize;
  uint32_t StringInfoOffset;
  char16_t LanguageWindow[16];
  EFI_STRING_ID LanguageName;
};
static_assert(sizeof(EFI_HII_STRING_PACKAGE_HDR) == 46);

inline constexpr uint8_t EFI_HII_SIBT_END = 0x00;
inline constexpr uint8_t EFI_HII_SIBT_STRING_SCSU = 0x10;
inline constexpr uint8_t EFI_HII_SIBT_STRINGS_SCSU = 0x12;
inline constexpr uint8_t EFI_HII_SIBT_STRING_UCS2 = 0x14;
inline constexpr uint8_t EFI_HII_SIBT_STRINGS_UCS2 = 0x16;
inline constexpr uint8_t EFI_HII_SIBT_DUPLICATE = 0x20;
inline constexpr uint8_t EFI_HII_SIBT_SKIP2 = 0x21;
inline constexpr uint8_t EFI_HII_SIBT_SKIP1 = 0x22;

inline constexpr size_t EFI_GLYPH_WIDTH = 8;
inline constexpr size_t EFI_GLYPH_HEIGHT = 19;

inline constexpr uint8_t EFI_GLYPH_WIDE = 0x02;

// The narrow glyphs follow, then the wide ones.
struct [[gnu::packed]] EFI_HII_SIMPLE_FONT_PACKAGE_HDR {
  EFI_HII_PACKAGE_HEADER Header;
  uint16_t NumberOfNarrowGlyphs;
  uint16_t NumberOfWideGlyphs;
};
static_assert(sizeof(EFI_HII_SIMPLE_FONT_PACKAGE_HDR) == 8);

struct [[gnu::packed]] EFI_NARROW_GLYPH {
  char16_t UnicodeWeight;
  uint8_t Attributes;
  uint8_t GlyphCol1[EFI_GLYPH_HEIGHT];
};
static_assert(sizeof(EFI_NARROW_GLYPH) == 22);

struct [[gnu::packed]] EFI_WIDE_GLYPH {
  char16_t UnicodeWeight;
  uint8_t Attributes;
  uint8_t GlyphCol1[EFI_GLYPH_HEIGHT];
  uint8_t GlyphCol2[EFI_GLYPH_HEIGHT];
  uint8_t Pad[3];
};
static_assert(sizeof(EFI_WIDE_GLYPH) == 44);
