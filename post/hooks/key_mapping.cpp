// The stock translation of keys and mouse events into engine actions.
#include "engine/input.h"
#include "engine/text/hot_key_table.h"
#include "platform/support/strings.h"
#include "platform/uefi/simple_text_input_ex.h"

namespace {

struct KeyBinding {
  ENGINE_ACTION Action;
  char16_t Character;
  uint16_t ScanCode = SCAN_NULL;
  uint32_t ShiftState = 0;
};

constexpr uint32_t kEitherShift = EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED;

constexpr KeyBinding kKeyBindings[] = {
    {ACTION_SELECT, CHAR_CARRIAGE_RETURN},
    {ACTION_NEXT_ITEM, CHAR_TAB},
    {ACTION_PREVIOUS_ITEM, CHAR_TAB, SCAN_NULL, kEitherShift},
    {ACTION_BACKSPACE, CHAR_BACKSPACE},
    {ACTION_DECREASE, u'-'},
    {ACTION_SPACE, u' '},
    {ACTION_INCREASE, u'+'},
    {ACTION_LEFT, CHAR_NULL, SCAN_LEFT},
    {ACTION_RIGHT, CHAR_NULL, SCAN_RIGHT},
    {ACTION_UP, CHAR_NULL, SCAN_UP},
    {ACTION_DOWN, CHAR_NULL, SCAN_DOWN},
    {ACTION_ESCAPE, CHAR_NULL, SCAN_ESC},
    {ACTION_PAGE_UP, CHAR_NULL, SCAN_PAGE_UP},
    {ACTION_PAGE_DOWN, CHAR_NULL, SCAN_PAGE_DOWN},
    {ACTION_HELP_SCROLL_UP, u'k'},
    {ACTION_HELP_SCROLL_DOWN, u'm'},
    {ACTION_HOME, CHAR_NULL, SCAN_HOME},
    {ACTION_END, CHAR_NULL, SCAN_END},
};

}  // namespace

ENGINE_ACTION MapKeyToActionDefault(KEY_DATA_RECORD key) {
  for (const KeyBinding& binding : kKeyBindings) {
    if (MatchesHotKey(key, {binding.ScanCode, binding.Character, binding.ShiftState})) return binding.Action;
  }
  const char16_t upper = ToUpper(key.UnicodeChar);
  if (upper >= u'A' && upper <= u'Z') return ACTION_LETTER;
  return IsDecimalDigit(key.UnicodeChar) ? ACTION_DIGIT : ACTION_NONE;
}

ENGINE_ACTION MapMouseToActionDefault(const MOUSE_REPORT& report) {
  switch (report.Event) {
    case MouseEvent::RightClick:
      return ACTION_ESCAPE;
    case MouseEvent::LeftClick:
      return ACTION_MOUSE_CLICK;
    case MouseEvent::LeftDoubleClick:
      return ACTION_SELECT;
    case MouseEvent::LeftDown:
      return ACTION_MOUSE_DOWN;
    case MouseEvent::LeftUp:
      return ACTION_MOUSE_UP;
  }
  return ACTION_NONE;
}
