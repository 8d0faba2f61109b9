// The machine's text console, in modes 80x25, 80x50 and 100x31.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host {

struct ConsolePosition {
  size_t Column;
  size_t Row;
};

struct ConsoleWrite {
  ConsolePosition At;
  std::u16string Text;
};

// A wide character fills two cells and appears here once.
std::u16string ConsoleRow(size_t row);
uint8_t ConsoleAttribute(ConsolePosition cell);

std::optional<ConsolePosition> FindOnConsole(std::u16string_view text);

inline bool ConsoleShows(std::u16string_view text) {
  return FindOnConsole(text).has_value();
}

// The whole screen in 8-bit characters, for failure messages.
std::string ConsoleDump();

std::vector<ConsoleWrite>& ConsoleWrites();

// Offers only the first `count` modes.
void LimitTextModes(int count);

// Whether the machine's font draws the character two cells wide.
bool IsWideCharacter(char16_t character);

}  // namespace host
