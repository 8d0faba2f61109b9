#include "engine/text/popups/text_field.h"

#include "engine/hooks.h"
#include "engine/text/input_action.h"
#include "platform/support/strings.h"
#include "platform/uefi/simple_text_output.h"

TextField::TextField(std::u16string_view initial, size_t max_length, bool masked)
    : max_length_(max_length), masked_(masked) {
  text_.reserve(max_length);
  text_ = initial.substr(0, max_length);
}

TextField::~TextField() {
  WipeAndFreeString(text_);
}

std::u16string TextField::ShownText() const {
  return masked_ ? std::u16string(text_.size(), u'*') : text_;
}

void TextField::Edit(const KEY_DATA_RECORD& key) {
  switch (MapKeyToAction(key)) {
    case ACTION_LEFT:
    case ACTION_RIGHT:
    case ACTION_UP:
    case ACTION_DOWN:
    case ACTION_NEXT_ITEM:
      return;
    case ACTION_BACKSPACE:
      if (!text_.empty()) text_.pop_back();
      return;
    default:
      if (Accepts(key.UnicodeChar)) return text_.push_back(key.UnicodeChar);
      if (!IsSilentKey(key)) CallHook(HOOK_KEY_REJECTED);
  }
}

bool TextField::Accepts(char16_t character) const {
  return text_.size() < max_length_ && character >= u' ' && (!masked_ || character <= u'~');
}

EntryCursor::EntryCursor() : was_visible_(gST->ConOut->Mode->CursorVisible) {}

EntryCursor::~EntryCursor() {
  gST->ConOut->EnableCursor(gST->ConOut, was_visible_);
}

void EntryCursor::Show(size_t column, size_t row, uint8_t attribute) const {
  gST->ConOut->SetAttribute(gST->ConOut, attribute);
  gST->ConOut->SetCursorPosition(gST->ConOut, column, row);
  gST->ConOut->EnableCursor(gST->ConOut, true);
}

void EntryCursor::Hide() const {
  gST->ConOut->EnableCursor(gST->ConOut, false);
}
