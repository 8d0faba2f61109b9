// One line of text being typed. It may be a password, so it never moves in memory and is wiped at the end.
#pragma once

#include <string>

#include "engine/input.h"

class TextField {
 public:
  // A masked field shows asterisks and takes only printable ASCII.
  TextField(std::u16string_view initial, size_t max_length, bool masked);
  TextField(const TextField&) = delete;
  TextField& operator=(const TextField&) = delete;
  ~TextField();

  const std::u16string& Text() const { return text_; }
  size_t MaxLength() const { return max_length_; }
  std::u16string ShownText() const;

  // Types the key, Backspace included. One that it cannot take fires HOOK_KEY_REJECTED.
  void Edit(const KEY_DATA_RECORD& key);

 private:
  bool Accepts(char16_t character) const;

  size_t max_length_;
  bool masked_;
  std::u16string text_;
};

// The console's blinking cursor for the length of an entry. Its visibility is put back afterwards.
class EntryCursor {
 public:
  EntryCursor();
  EntryCursor(const EntryCursor&) = delete;
  EntryCursor& operator=(const EntryCursor&) = delete;
  ~EntryCursor();

  // A flush hides the cursor, so this comes after it.
  void Show(size_t column, size_t row, uint8_t attribute) const;
  void Hide() const;

 private:
  bool was_visible_;
};
