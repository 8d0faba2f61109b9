#include "post/security/prompt.h"

#include "engine/hooks.h"
#include "engine/library/hii_strings.h"
#include "engine/text/drawing.h"
#include "engine/text/input_action.h"
#include "engine/text/screen_buffer.h"
#include "engine/text/text_layout.h"
#include "platform/support/protocols.h"
#include "platform/uefi/simple_text_input.h"
#include "platform/uefi/simple_text_output.h"
#include "post/flow/hot_keys.h"
#include "post/post_manager.h"
#include "post/screen/post_screen.h"

namespace {

constexpr uint8_t kBoxAttribute = EFI_WHITE | EFI_BACKGROUND_BLUE;
constexpr uint8_t kFieldAttribute = EFI_BLUE | EFI_BACKGROUND_LIGHTGRAY;

void ResetTextInput() {
  if (gST->ConIn != nullptr) gST->ConIn->Reset(gST->ConIn, false);
}

void TakeTextScreen() {
  SetConsoleScreenMode(EfiConsoleControlScreenText);
  const auto size = QueryConsoleSize();
  if (!size) {
    UseSmallScreen();
  } else {
    // Setup may have set a graphics mode of its own behind the console's back; only a mode set anew has the
    // console lay its grid out on the screen as it now is, and centre the box.
    SetTextModeForScreenSize();
  }
  ClearGraphicsScreen();
  // That has wiped the text too, so an unchanged box must still be written again.
  InvalidateFlushedScreen();
  FlushScreen();
}

void FlushAround(size_t row) {
  AddDirtyRows(Remaining(row, 2), row + 2);
  FlushScreen();
}

void ShowCursor(bool visible) {
  if (gST->ConOut != nullptr) gST->ConOut->EnableCursor(gST->ConOut, visible);
}

void DrawField(size_t width, size_t typed, PromptPosition position) {
  FillScreenArea(position.Column, position.Row, width, 1, kFieldAttribute);
  DrawText(position.Column, position.Row, std::u16string(typed, u'*'), kKeepAttribute);
  FlushAround(position.Row);
  if (gST->ConOut != nullptr)
    gST->ConOut->SetCursorPosition(gST->ConOut, position.Column + std::min(typed, width - 1), position.Row);
  ShowCursor(true);
}

EFI_STATUS EditField(std::span<char16_t> field, PromptPosition position) {
  for (size_t typed = 0;;) {
    DrawField(field.size(), typed, position);
    const KEY_DATA_RECORD key = WaitForPromptKey();
    if (key.ScanCode == SCAN_ESC) return EFI_ABORTED;
    if (key.UnicodeChar == CHAR_CARRIAGE_RETURN) return EFI_SUCCESS;

    if (key.UnicodeChar == CHAR_BACKSPACE) {
      if (typed > 0) field[--typed] = CHAR_NULL;
    } else if (key.UnicodeChar >= u' ' && key.UnicodeChar <= u'~') {
      if (typed < field.size()) field[typed++] = key.UnicodeChar;
    } else if (key.ScanCode == SCAN_NULL && key.UnicodeChar == CHAR_NULL) {
      CallHook(HOOK_KEY_REJECTED);
    }
  }
}

}  // namespace

size_t PromptWidth(EFI_STRING_ID text) {
  return TextCells(GetText(text));
}

void PrepareKeyboardForPrompt() {
  FirePollPostKeysHook();
  ResetTextInput();
}

PromptPosition DrawPromptBox(EFI_STRING_ID title_id, size_t width) {
  PromptPosition entry;
  if (const auto* provider = ConnectPostUiProvider()) {
    provider->DrawPromptBox(title_id, width, &entry.Column, &entry.Row);
    return entry;
  }

  TakeTextScreen();
  constexpr size_t kRowsBelowTitle = 4;
  const std::u16string title = title_id != kFailedStringId ? GetText(title_id) : u"";
  const size_t widest = gScreenColumns - 2;
  const size_t wanted = std::max(width + 4, TextCells(title) + 6);
  const size_t box_width = std::min(wanted, widest);
  const size_t title_lines = (wanted + widest - 1) / widest;
  const size_t top = (gScreenRows - kRowsBelowTitle - 1) / 2;
  const size_t left = (widest - box_width) / 2;

  DrawWindow(left, top, box_width, title_lines + kRowsBelowTitle, kBoxAttribute, true, false);
  DrawWrappedText(left + 2, top, box_width - 4, title_lines, title, kKeepAttribute);
  AddDirtyRows(top, top + title_lines + kRowsBelowTitle);
  FlushScreen();
  return {(gScreenColumns - box_width) / 2 + 1, top + title_lines + 1};
}

void ShowPromptMessage(size_t width, EFI_STRING_ID message, PromptPosition position, WaitForEnter wait) {
  if (const auto* provider = ConnectPostUiProvider()) {
    return provider->ShowPromptMessage(width, message, position.Column, position.Row,
                                       wait == WaitForEnter::Yes);
  }

  FillScreenArea(position.Column, position.Row, width, 1, kBoxAttribute);
  DrawText(position.Column, position.Row, CutToWidth(GetText(message), width), kKeepAttribute);
  FlushAround(position.Row);
  if (wait == WaitForEnter::No) return;

  while (WaitForPromptKey().UnicodeChar != CHAR_CARRIAGE_RETURN) continue;
  FillScreenArea(position.Column, position.Row, width, 1, kBoxAttribute);
  FlushAround(position.Row);
}

EFI_STATUS ReadMaskedText(std::span<char16_t> field, PromptPosition position) {
  std::ranges::fill(field, CHAR_NULL);
  if (const auto* provider = ConnectPostUiProvider())
    return provider->ReadMaskedText(field.data(), field.size(), position.Column, position.Row, 0);

  const EFI_STATUS status = EditField(field, position);
  ShowCursor(false);
  ResetTextInput();
  if (EFI_ERROR(status)) std::ranges::fill(field, CHAR_NULL);
  return status;
}

KEY_DATA_RECORD WaitForPromptKey() {
  constexpr size_t kPollIntervalMicroseconds = 5'000;
  for (;; gBS->Stall(kPollIntervalMicroseconds)) {
    if (const auto key = ReadWaitingKey()) return *key;
  }
}

void RestoreScreenBuffer(const SCREEN_BUFFER& saved) {
  gScreenBuffer->Attribute = saved.Attribute;
  gScreenBuffer->Character = saved.Character;
}
