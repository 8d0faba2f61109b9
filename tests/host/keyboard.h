// The machine's keyboard.
#pragma once

#include <string_view>

#include "platform/uefi/simple_text_input_ex.h"

namespace host {

// A scan code (SCAN_F2) or a character (u'a', CHAR_CARRIAGE_RETURN), with the modifiers held.
struct Key {
  Key(uint16_t scan_code, uint32_t modifiers = 0)
      : Data{{scan_code, 0}, {EFI_SHIFT_STATE_VALID | modifiers}} {}
  Key(char16_t character, uint32_t modifiers = 0)
      : Data{{0, character}, {EFI_SHIFT_STATE_VALID | modifiers}} {}

  EFI_KEY_DATA Data;
};

inline constexpr char16_t kEnter = CHAR_CARRIAGE_RETURN;

// Puts a key into the keyboard's buffer at once.
void QueueKey(Key key);

// For direct calls: each key arrives only when the firmware has found the buffer empty, as from a user
// who waits for the prompt. Resetting the keyboard does not drop them.
void ScriptKeys(std::initializer_list<Key> keys);

// For started firmware: queues the key, and runs until it is read and a moment more.
void Press(Key key);
void Press(std::initializer_list<Key> keys);
void Type(std::u16string_view text);

size_t KeysWaiting();
// How often the firmware has looked for a key: a loop that spins looks all the time.
size_t KeyReads();

}  // namespace host
