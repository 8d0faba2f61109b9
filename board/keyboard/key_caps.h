// The keys of the on-screen keyboard, and its picture.
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/typeface.h"
#include "platform/uefi/simple_text_input.h"

namespace board {

inline constexpr gfx::Rect kKeyboardArea = {0, 0, 600, 170};

enum class KeySet { Digits, Letters, ShiftedLetters };

struct KeyCap {
  std::u16string Label;
  EFI_INPUT_KEY Key;  // all zero for Shift
  int32_t Share = 2;  // of its row's width
  gfx::Rect Area{};

  bool IsShift() const { return Key.ScanCode == SCAN_NULL && Key.UnicodeChar == CHAR_NULL; }
};

// Within kKeyboardArea.
std::vector<KeyCap> LayOutKeys(KeySet set);

void DrawKeyCap(gfx::Bitmap& picture, const KeyCap& cap, const gfx::Typeface& face, bool lit);

}  // namespace board
