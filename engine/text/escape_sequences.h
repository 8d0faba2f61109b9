// Colour escapes in text: ESC [ brightness ; foreground ; background m, where leading numbers may be absent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct EscapeSequence {
  // In characters, from ESC to 'm'.
  size_t Length = 0;
  std::optional<uint32_t> First;
  std::optional<uint32_t> Second;
  std::optional<uint32_t> Last;

  // The attribute that the sequence makes of the text's own.
  uint8_t Apply(uint8_t attribute) const;
};

// The sequence with which the text begins.
std::optional<EscapeSequence> ParseEscapeSequence(std::u16string_view text);

// Empty when the text holds none.
std::u16string CopyLastEscapeSequence(std::u16string_view text);

// Also removes sequences whose ESC is spelt out as "\x1b".
std::u16string StripAnsiColorSequences(std::u16string_view text);
