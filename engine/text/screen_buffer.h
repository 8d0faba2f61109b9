// The shadow text screen. Everything in text mode is drawn here and reaches the slow console only through
// FlushScreen, which writes what differs from the last flush.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "platform/uefi/simple_text_output.h"

inline constexpr size_t kLargeScreenColumns = 100;
inline constexpr size_t kLargeScreenRows = 31;
inline constexpr size_t kSmallScreenColumns = 80;
inline constexpr size_t kSmallScreenRows = 24;

inline constexpr uint32_t SCREEN_BUFFER_SIGNATURE = 0x54434153;  // "SACT"
inline constexpr uint32_t SAVED_SCREEN_SIGNATURE = 0x56415353;   // "SSAV"

// Cells run row by row, gScreenColumns to a row. A wide glyph lies in the first of its two cells.
struct SCREEN_BUFFER {
  static constexpr size_t kCells = kLargeScreenColumns * kLargeScreenRows;

  uint32_t Signature;
  std::array<uint8_t, kCells> Attribute;
  std::array<char16_t, kCells> Character;
};
static_assert(sizeof(SCREEN_BUFFER) == 9304);

extern std::unique_ptr<SCREEN_BUFFER> gScreenBuffer;
// What the console shows; zeros where that is not known.
extern std::unique_ptr<SCREEN_BUFFER> gFlushedScreenBuffer;

extern size_t gScreenColumns;
extern size_t gScreenRows;

void AllocateScreenBuffers();
void ClearScreenBuffer();

// Drawing leaves it to the caller to name the rows, both inclusive, that the next flush looks at.
void AddDirtyRows(size_t first, size_t last);
void MarkAllRowsDirty();
void FlushScreen();

// To be called whenever the console was changed behind the flush's back.
void InvalidateFlushedScreen();

// Clears the console alone, and hides its cursor.
void ClearConsole(uint8_t attribute = EFI_LIGHTGRAY);

// Clears the buffer and the console.
void ClearScreen();
void ClearGraphicsScreen();

std::unique_ptr<SCREEN_BUFFER> SaveScreen();

// Writes every row to the console again. Null is ignored.
void RestoreScreen(std::unique_ptr<SCREEN_BUFFER> saved);

struct TextModeSize {
  size_t Columns;
  size_t Rows;
};

// Of the console's current mode.
std::optional<TextModeSize> QueryConsoleSize();

// Takes the size that every console has.
void UseSmallScreen();

// Takes the size that POST prefers, without setting a mode.
inline void UseLargeScreen() {
  gScreenColumns = kLargeScreenColumns;
  gScreenRows = kLargeScreenRows;
}

// Sets the mode of gScreenColumns x gScreenRows; without one, the screen becomes small.
EFI_STATUS SetTextModeForScreenSize();
