/*
 * Keeps the text screen as a grid of cells that the firmware writes through the output protocol
 * and tests read back as strings. OutputString logs each call, then feeds its characters through
 * PutCell and LineFeed, which move the cursor in gMode and scroll the grid. The grid's size
 * follows gMode.Mode, so a change of mode goes through ClearScreen, which rebuilds it. The helpers
 * that search and dump the screen read it through ConsoleRow, which leaves out the second halves
 * of wide characters.
 */
#include "tests/host/text_console.h"

#include "platform/support/protocols.h"
#include "platform/uefi/simple_text_input.h"
#include "platform/uefi/simple_text_output.h"
#include "tests/host/parts.h"

namespace host {
namespace {

using Output = EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;

constexpr ConsolePosition kModeSizes[] = {{80, 25}, {80, 50}, {100, 31}};
// Marks the right-hand cell of a wide character, so that readers can skip it.
constexpr char16_t kSecondHalf = 0;
constexpr char16_t kNarrowSwitch = 0xFFF0;
constexpr char16_t kWideSwitch = 0xFFF1;

struct Cell {
  char16_t Character;
  uint8_t Attribute;
};

EFI_SIMPLE_TEXT_OUTPUT_MODE gMode{.MaxMode = std::size(kModeSizes), .Attribute = EFI_LIGHTGRAY};
std::vector<std::vector<Cell>> gRows;

std::vector<Cell> BlankRow() {
  return {kModeSizes[gMode.Mode].Column, {u' ', static_cast<uint8_t>(gMode.Attribute)}};
}

// Sizes the grid by the current mode and fills it with the current attribute, so both must be set
// before this is called.
EFI_STATUS ClearScreen(Output*) {
  gRows.assign(kModeSizes[gMode.Mode].Row, BlankRow());
  gMode.CursorColumn = gMode.CursorRow = 0;
  return EFI_SUCCESS;
}

void LineFeed() {
  // On the last row the cursor stays and the grid scrolls: with 25 rows and the cursor on row 24,
  // the top row is dropped and a blank one added. The column is kept either way.
  if (gMode.CursorRow + 1 < std::ssize(gRows)) {
    ++gMode.CursorRow;
    return;
  }
  gRows.erase(gRows.begin());
  gRows.push_back(BlankRow());
}

// Needs the cursor inside the grid. Wraps as soon as the last column is filled: in 80 columns, a
// character at column 79 moves the cursor to column 0 of the next row, so filling the bottom right
// cell scrolls the screen.
void PutCell(char16_t character) {
  gRows[gMode.CursorRow][gMode.CursorColumn] = {character,
                                                static_cast<uint8_t>(gMode.Attribute & ~EFI_WIDE_ATTRIBUTE)};
  if (++gMode.CursorColumn < std::ssize(gRows.front())) return;
  gMode.CursorColumn = 0;
  LineFeed();
}

EFI_STATUS OutputString(Output*, const char16_t* text) {
  // Logged before the cursor moves, with the text whole, control characters included.
  ConsoleWrites().push_back({{size_t(gMode.CursorColumn), size_t(gMode.CursorRow)}, text});
  for (const char16_t character : std::u16string_view(text)) {
    if (character == CHAR_CARRIAGE_RETURN) {
      gMode.CursorColumn = 0;
    } else if (character == CHAR_LINEFEED) {
      LineFeed();
    } else if (character == CHAR_BACKSPACE) {
      // Moves back without erasing, and stops at column 0.
      gMode.CursorColumn = std::max(gMode.CursorColumn - 1, 0);
    } else if (character != kNarrowSwitch && character != kWideSwitch) {
      // The width switches must not get this far: they take no cell, yet IsWideCharacter would
      // hold for them.
      PutCell(character);
      if (IsWideCharacter(character)) PutCell(kSecondHalf);
    }
  }
  return EFI_SUCCESS;
}

EFI_STATUS QueryMode(Output*, size_t mode, size_t* columns, size_t* rows) {
  if (mode >= size_t(gMode.MaxMode)) return EFI_UNSUPPORTED;
  *columns = kModeSizes[mode].Column;
  *rows = kModeSizes[mode].Row;
  return EFI_SUCCESS;
}

EFI_STATUS SetMode(Output* output, size_t mode) {
  if (mode >= size_t(gMode.MaxMode)) return EFI_UNSUPPORTED;
  gMode.Mode = mode;
  return ClearScreen(output);
}

EFI_STATUS Reset(Output* output, BOOLEAN) {
  // Set before SetMode, whose ClearScreen paints the blank cells with it.
  gMode.Attribute = EFI_LIGHTGRAY;
  return SetMode(output, 0);
}

EFI_STATUS SetAttribute(Output*, size_t attribute) {
  gMode.Attribute = attribute;
  return EFI_SUCCESS;
}

EFI_STATUS SetCursorPosition(Output*, size_t column, size_t row) {
  // The row is checked first, since it indexes the grid for the column check. A refused position
  // leaves the cursor where it was, which keeps PutCell within the grid.
  if (row >= gRows.size() || column >= gRows[row].size()) return EFI_UNSUPPORTED;
  gMode.CursorColumn = column;
  gMode.CursorRow = row;
  return EFI_SUCCESS;
}

EFI_STATUS EnableCursor(Output*, BOOLEAN visible) {
  gMode.CursorVisible = visible;
  return EFI_SUCCESS;
}

EFI_STATUS TestString(Output*, const char16_t*) {
  return EFI_SUCCESS;
}

Output gOutput{Reset,        OutputString, TestString,        QueryMode,    SetMode,
               SetAttribute, ClearScreen,  SetCursorPosition, EnableCursor, &gMode};

}  // namespace

void InstallTextConsole(EFI_SYSTEM_TABLE& table) {
  // Also returns to mode 0 and the cursor to the origin, and undoes LimitTextModes. gOutput points
  // to gMode itself, so assigning to it in place keeps the protocol valid.
  gMode = {.MaxMode = std::size(kModeSizes), .Attribute = EFI_LIGHTGRAY};
  ConsoleWrites().clear();
  ClearScreen(&gOutput);
  InstallProtocol(table.ConsoleOutHandle, gOutput);
  table.ConOut = table.StdErr = &gOutput;
  table.StandardErrorHandle = table.ConsoleOutHandle;
}

std::u16string ConsoleRow(size_t row) {
  std::u16string text;
  for (const Cell& cell : gRows.at(row)) {
    if (cell.Character != kSecondHalf) text += cell.Character;
  }
  return text;
}

uint8_t ConsoleAttribute(ConsolePosition cell) {
  return gRows.at(cell.Row).at(cell.Column).Attribute;
}

// Finds the topmost match that lies within one row. An index in the string falls behind the column
// by one for each wide character before it: after two wide characters, index 2 is column 4.
std::optional<ConsolePosition> FindOnConsole(std::u16string_view text) {
  for (size_t row = 0; row < gRows.size(); ++row) {
    const std::u16string line = ConsoleRow(row);
    if (const size_t at = line.find(text); at != line.npos)
      return ConsolePosition{at + std::count_if(line.begin(), line.begin() + at, IsWideCharacter), row};
  }
  return std::nullopt;
}

std::string ConsoleDump() {
  std::string dump = "\n";
  for (size_t row = 0; row < gRows.size(); ++row) {
    for (const char16_t character : ConsoleRow(row))
      dump += character <= u'~' ? static_cast<char>(character) : '#';
    dump += '\n';
  }
  return dump;
}

std::vector<ConsoleWrite>& ConsoleWrites() {
  static std::vector<ConsoleWrite> writes;
  return writes;
}

// The screen and current mode stay as they are; QueryMode and SetMode refuse modes from `count`
// up. It must not exceed the entries of kModeSizes, which those two index.
void LimitTextModes(int count) {
  gMode.MaxMode = count;
}

bool IsWideCharacter(char16_t character) {
  constexpr char16_t kFirstEastAsian = 0x2E80;
  return character >= kFirstEastAsian;
}

}  // namespace host
