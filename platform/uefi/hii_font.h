// Glyphs and rendered text from the fonts of the HII database.
#pragma once

#include "platform/uefi/graphics_output.h"

inline constexpr uint32_t EFI_HII_OUT_FLAG_WRAP = 0x02;
inline constexpr uint32_t EFI_FONT_INFO_SYS_FONT = 0x01;
inline constexpr uint32_t EFI_FONT_INFO_SYS_SIZE = 0x02;
inline constexpr uint32_t EFI_FONT_INFO_SYS_STYLE = 0x04;

struct EFI_FONT_INFO {
  uint32_t FontStyle;
  uint16_t FontSize;
  char16_t FontName[1];
};
static_assert(sizeof(EFI_FONT_INFO) == 8);

struct EFI_FONT_DISPLAY_INFO {
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL ForegroundColor;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL BackgroundColor;
  uint32_t FontInfoMask;
  EFI_FONT_INFO FontInfo;
};
static_assert(sizeof(EFI_FONT_DISPLAY_INFO) == 20);

struct EFI_IMAGE_OUTPUT {
  uint16_t Width;
  uint16_t Height;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Bitmap;
};
static_assert(sizeof(EFI_IMAGE_OUTPUT) == 16);

struct EFI_HII_ROW_INFO {
  size_t StartIndex;
  size_t EndIndex;
  size_t LineHeight;
  size_t LineWidth;
  size_t BaselineOffset;
};
static_assert(sizeof(EFI_HII_ROW_INFO) == 40);

struct EFI_HII_FONT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "E9CA4775-8657-47FC-97E7-7ED65A084324"_guid;

  EFI_STATUS (*StringToImage)(EFI_HII_FONT_PROTOCOL* This, uint32_t Flags, const char16_t* String,
                              const EFI_FONT_DISPLAY_INFO* StringInfo, EFI_IMAGE_OUTPUT** Blt, size_t BltX,
                              size_t BltY, EFI_HII_ROW_INFO** RowInfoArray, size_t* RowInfoArraySize,
                              size_t* ColumnInfoArray);
  void* StringIdToImage;
  EFI_STATUS (*GetGlyph)(EFI_HII_FONT_PROTOCOL* This, char16_t Char, const EFI_FONT_DISPLAY_INFO* StringInfo,
                         EFI_IMAGE_OUTPUT** Blt, size_t* Baseline);
  void* GetFontInfo;
};
static_assert(sizeof(EFI_HII_FONT_PROTOCOL) == 32);
