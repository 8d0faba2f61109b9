// The platform console's key input with full shift and toggle state, on the console-input handle.
#pragma once

#include "platform/uefi/base.h"

inline constexpr uint8_t kKeyTogglePartialReport = 0x40;

struct KEY_DATA_RECORD {
  uint16_t ScanCode;
  char16_t UnicodeChar;
  uint32_t KeyShiftState;
  uint8_t KeyToggleState;
  uint8_t Reserved[3];
  // The key's place on the keyboard, an EFI_KEY.
  uint32_t EfiKey;
  uint32_t Reserved2;

  // A report of the modifiers alone is no key: readers skip it and read on.
  bool IsPartial() const {
    return (KeyToggleState & kKeyTogglePartialReport) != 0 && ScanCode == 0 && UnicodeChar == 0;
  }
};
static_assert(sizeof(KEY_DATA_RECORD) == 20 && offsetof(KEY_DATA_RECORD, EfiKey) == 12);

struct KEYCODE_INPUT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "0ADFB62D-FF74-484C-8944-F85C4BEA87A8"_guid;

  EFI_STATUS (*Reset)(KEYCODE_INPUT_PROTOCOL* This, BOOLEAN ExtendedVerification);
  // EFI_NOT_READY when no key is waiting.
  EFI_STATUS (*ReadKey)(KEYCODE_INPUT_PROTOCOL* This, KEY_DATA_RECORD* Key);
  EFI_EVENT WaitForKey;
};
