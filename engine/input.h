// The common input vocabulary of the text screens, the POST key polls and the graphical desktop: keys and
// mouse reports become engine actions through the board's hooks.
#pragma once

#include "platform/protocols/keycode_input.h"

enum ENGINE_ACTION : uint32_t {
  ACTION_NONE = 0,
  ACTION_LEFT = 1,
  ACTION_RIGHT = 2,
  ACTION_UP = 3,
  ACTION_DOWN = 4,
  ACTION_PAGE_UP = 5,
  ACTION_PAGE_DOWN = 6,
  ACTION_NEXT_ITEM = 7,
  ACTION_PREVIOUS_ITEM = 8,
  ACTION_SELECT = 9,
  ACTION_INCREASE = 10,
  ACTION_DECREASE = 11,
  ACTION_BACKSPACE = 12,
  ACTION_ESCAPE = 13,
  ACTION_LETTER = 14,
  ACTION_DIGIT = 15,
  ACTION_HELP_SCROLL_UP = 16,
  ACTION_HELP_SCROLL_DOWN = 17,
  ACTION_HOME = 18,
  ACTION_END = 19,
  ACTION_MOUSE_CLICK = 20,
  ACTION_MOUSE_DOWN = 21,
  ACTION_MOUSE_UP = 22,
  ACTION_SPACE = 24,
};

enum class MouseEvent : uint32_t {
  RightClick = 1,
  LeftClick = 2,
  LeftDoubleClick = 4,
  LeftDown = 6,
  LeftUp = 9,
};

// A pointer event on the text screen.
struct MOUSE_REPORT {
  uint32_t Row;
  uint32_t Column;
  MouseEvent Event;
};

ENGINE_ACTION MapKeyToAction(const KEY_DATA_RECORD& key);
ENGINE_ACTION MapMouseToAction(const MOUSE_REPORT& report);

// The mappings that hold unless the board lists its own. Implemented by POST.
ENGINE_ACTION MapKeyToActionDefault(KEY_DATA_RECORD key);
ENGINE_ACTION MapMouseToActionDefault(const MOUSE_REPORT& report);
