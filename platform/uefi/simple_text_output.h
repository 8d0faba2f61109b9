// The text console. An attribute is a foreground colour ORed with a background colour.
#pragma once

#include "platform/uefi/status.h"

inline constexpr uint8_t EFI_BLACK = 0x00;
inline constexpr uint8_t EFI_BLUE = 0x01;
inline constexpr uint8_t EFI_GREEN = 0x02;
inline constexpr uint8_t EFI_CYAN = 0x03;
inline constexpr uint8_t EFI_RED = 0x04;
inline constexpr uint8_t EFI_MAGENTA = 0x05;
inline constexpr uint8_t EFI_BROWN = 0x06;
inline constexpr uint8_t EFI_LIGHTGRAY = 0x07;
inline constexpr uint8_t EFI_BRIGHT = 0x08;
inline constexpr uint8_t EFI_DARKGRAY = 0x08;
inline constexpr uint8_t EFI_LIGHTBLUE = 0x09;
inline constexpr uint8_t EFI_LIGHTGREEN = 0x0A;
inline constexpr uint8_t EFI_LIGHTCYAN = 0x0B;
inline constexpr uint8_t EFI_LIGHTRED = 0x0C;
inline constexpr uint8_t EFI_LIGHTMAGENTA = 0x0D;
inline constexpr uint8_t EFI_YELLOW = 0x0E;
inline constexpr uint8_t EFI_WHITE = 0x0F;

inline constexpr uint8_t EFI_BACKGROUND_BLACK = 0x00;
inline constexpr uint8_t EFI_BACKGROUND_BLUE = 0x10;
inline constexpr uint8_t EFI_BACKGROUND_GREEN = 0x20;
inline constexpr uint8_t EFI_BACKGROUND_CYAN = 0x30;
inline constexpr uint8_t EFI_BACKGROUND_RED = 0x40;
inline constexpr uint8_t EFI_BACKGROUND_MAGENTA = 0x50;
inline constexpr uint8_t EFI_BACKGROUND_BROWN = 0x60;
inline constexpr uint8_t EFI_BACKGROUND_LIGHTGRAY = 0x70;

inline constexpr uint8_t EFI_WIDE_ATTRIBUTE = 0x80;

struct EFI_SIMPLE_TEXT_OUTPUT_MODE {
  int32_t MaxMode;
  int32_t Mode;
  int32_t Attribute;
  int32_t CursorColumn;
  int32_t CursorRow;
  BOOLEAN CursorVisible;
};
static_assert(sizeof(EFI_SIMPLE_TEXT_OUTPUT_MODE) == 24);

struct EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "387477C2-69C7-11D2-8E39-00A0C969723B"_guid;

  EFI_STATUS (*Reset)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* This, BOOLEAN ExtendedVerification);
  EFI_STATUS (*OutputString)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* This, const char16_t* String);
  EFI_STATUS (*TestString)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* This, const char16_t* String);
  EFI_STATUS (*QueryMode)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* This, size_t ModeNumber, size_t* Columns,
                          size_t* Rows);
  EFI_STATUS (*SetMode)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* This, size_t ModeNumber);
  EFI_STATUS (*SetAttribute)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* This, size_t Attribute);
  EFI_STATUS (*ClearScreen)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* This);
  EFI_STATUS (*SetCursorPosition)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* This, size_t Column, size_t Row);
  EFI_STATUS (*EnableCursor)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* This, BOOLEAN Visible);
  EFI_SIMPLE_TEXT_OUTPUT_MODE* Mode;
};
static_assert(sizeof(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL) == 80);
