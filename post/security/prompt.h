// The pieces of a password prompt on the POST text screen. A POST user-interface provider may replace each.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "platform/protocols/keycode_input.h"
#include "platform/support/bytes.h"
#include "platform/uefi/status.h"

struct SCREEN_BUFFER;

struct PromptPosition {
  size_t Column = 0;
  size_t Row = 0;

  PromptPosition Above() const { return {Column, Row - 1}; }
  PromptPosition Below() const { return {Column, Row + 1}; }
};

// A typed password, padded with zeros and always terminated. It is wiped when it goes.
template <size_t kLength>
class TypedPassword {
 public:
  TypedPassword() = default;
  TypedPassword(const TypedPassword&) = default;
  TypedPassword& operator=(const TypedPassword&) = delete;
  ~TypedPassword() { WipeBytes(MutableBytesOf(characters_)); }

  std::span<char16_t> Field() { return {characters_.data(), kLength}; }
  std::u16string_view Text() const { return characters_.data(); }

 private:
  std::array<char16_t, kLength + 1> characters_{};
};

// The cells that one of the driver's strings takes.
size_t PromptWidth(EFI_STRING_ID text);

// Acts on a hot key that is already waiting, and drops what else was typed ahead.
void PrepareKeyboardForPrompt();

// Returns where the entry field goes. The box has a free line above and below it.
PromptPosition DrawPromptBox(EFI_STRING_ID title, size_t width);

enum class WaitForEnter : bool { No, Yes };

void ShowPromptMessage(size_t width, EFI_STRING_ID message, PromptPosition position, WaitForEnter wait);

// EFI_ABORTED for Esc. A provider may also give EFI_TIMEOUT.
EFI_STATUS ReadMaskedText(std::span<char16_t> field, PromptPosition position);

// Polls, because prompts also run inside event notifications, where waiting is not allowed.
KEY_DATA_RECORD WaitForPromptKey();

// Puts the POST messages back behind a prompt without showing them, so that a refusal stays on the screen.
void RestoreScreenBuffer(const SCREEN_BUFFER& saved);
