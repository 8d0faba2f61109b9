// Keys without their modifiers.
#pragma once

#include "platform/uefi/status.h"

struct EFI_INPUT_KEY {
  uint16_t ScanCode;
  char16_t UnicodeChar;
};
static_assert(sizeof(EFI_INPUT_KEY) == 4);

inline constexpr char16_t CHAR_NULL = 0x00;
inline constexpr char16_t CHAR_BACKSPACE = 0x08;
inline constexpr char16_t CHAR_TAB = 0x09;
inline constexpr char16_t CHAR_LINEFEED = 0x0A;
inline constexpr char16_t CHAR_CARRIAGE_RETURN = 0x0D;

inline constexpr uint16_t SCAN_NULL = 0x00;
inline constexpr uint16_t SCAN_UP = 0x01;
inline constexpr uint16_t SCAN_DOWN = 0x02;
inline constexpr uint16_t SCAN_RIGHT = 0x03;
inline constexpr uint16_t SCAN_LEFT = 0x04;
inline constexpr uint16_t SCAN_HOME = 0x05;
inline constexpr uint16_t SCAN_END = 0x06;
inline constexpr uint16_t SCAN_INSERT = 0x07;
inline constexpr uint16_t SCAN_DELETE = 0x08;
inline constexpr uint16_t SCAN_PAGE_UP = 0x09;
inline constexpr uint16_t SCAN_PAGE_DOWN = 0x0A;
inline constexpr uint16_t SCAN_F1 = 0x0B;
inline constexpr uint16_t SCAN_F2 = 0x0C;
inline constexpr uint16_t SCAN_F3 = 0x0D;
inline constexpr uint16_t SCAN_F4 = 0x0E;
inline constexpr uint16_t SCAN_F5 = 0x0F;
inline constexpr uint16_t SCAN_F6 = 0x10;
inline constexpr uint16_t SCAN_F7 = 0x11;
inline constexpr uint16_t SCAN_F8 = 0x12;
inline constexpr uint16_t SCAN_F9 = 0x13;
inline constexpr uint16_t SCAN_F10 = 0x14;
inline constexpr uint16_t SCAN_F11 = 0x15;
inline constexpr uint16_t SCAN_F12 = 0x16;
inline constexpr uint16_t SCAN_ESC = 0x17;

struct EFI_SIMPLE_TEXT_INPUT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "387477C1-69C7-11D2-8E39-00A0C969723B"_guid;

  EFI_STATUS (*Reset)(EFI_SIMPLE_TEXT_INPUT_PROTOCOL* This, BOOLEAN ExtendedVerification);
  EFI_STATUS (*ReadKeyStroke)(EFI_SIMPLE_TEXT_INPUT_PROTOCOL* This, EFI_INPUT_KEY* Key);
  EFI_EVENT WaitForKey;
};
static_assert(sizeof(EFI_SIMPLE_TEXT_INPUT_PROTOCOL) == 24);
