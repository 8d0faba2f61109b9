// What travels through the view tree.
#pragma once

#include <cstdint>

class CView;

enum GUI_EVENT_CODE : uint32_t {
  GUI_EVENT_KEY_LEFT = 0x9006,
  GUI_EVENT_KEY_RIGHT = 0x9007,
  GUI_EVENT_KEY_UP = 0x9008,
  GUI_EVENT_KEY_DOWN = 0x9009,
  GUI_EVENT_FOCUS_MOVED = 0x900C,
  GUI_EVENT_KEY_TAB = 0x900D,
  GUI_EVENT_TREE_COLLAPSE = 0x900E,
  GUI_EVENT_TREE_EXPAND = 0x900F,
  GUI_EVENT_KEY_PAGE_UP = 0x9010,
  GUI_EVENT_KEY_PAGE_DOWN = 0x9011,
  GUI_EVENT_KEY_HOME = 0x9012,
  GUI_EVENT_KEY_END = 0x9013,
  GUI_EVENT_KEY_SHIFT_TAB = 0x9014,  // the way back of GUI_EVENT_KEY_TAB
  GUI_EVENT_FOCUS_GAINED = 0x10001,
  GUI_EVENT_FOCUS_LOST = 0x10002,
  GUI_EVENT_POINTER_ENTER = 0x10003,
  GUI_EVENT_POINTER_LEAVE = 0x10004,
  GUI_EVENT_POPUP_CLOSED = 0x10009,
};

// The position is local to the view that received the event first; it is not converted on the way up.
struct PointerEvent {
  int32_t X = 0;
  int32_t Y = 0;
  CView* Hit = nullptr;  // the view under the pointer, if any
};
