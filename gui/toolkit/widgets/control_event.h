// What a widget reports to the page that owns it.
#pragma once

#include <functional>
#include <variant>

#include "gui/toolkit/widgets/item_value.h"

// Page containers report the keys they cannot use, and password boxes every typed key, with the key's
// ENGINE_ACTION as the code. That is how Enter and Esc on a page arrive as ACTIVATE and CLOSE.
enum CONTROL_EVENT_CODE : uint32_t {
  CONTROL_EVENT_PANEL_FOCUS = 3,  // PanelFocus
  CONTROL_EVENT_ACTIVATE = 9,     // the new ItemValue, a RowAction, or nothing
  CONTROL_EVENT_CLOSE = 13,
  CONTROL_EVENT_TICK = 23,  // nothing from a page's timer, PickerState from a date or time field
  CONTROL_EVENT_FOCUS_GAINED = 26,
  CONTROL_EVENT_FOCUS_LOST = 27,
  CONTROL_EVENT_POINTER_ENTER = 28,
  CONTROL_EVENT_POINTER_LEAVE = 29,
  CONTROL_EVENT_PAGE_FOCUS = 30,  // FocusedItem
  CONTROL_EVENT_EDITING = 31,     // the text of an edit box is about to change
  CONTROL_EVENT_LABEL_CLICK = 32,
};

enum class PanelFocus { Entered, Left };
enum class PickerState { Opened, Closed };

// What a setting row or a tree node is asked for.
enum class RowAction {
  Indicator,  // what the picture at its right end stands for: remove the row, or add the node
  Open,
};

// The callback context of the widget that holds the focus.
struct FocusedItem {
  void* Context;
};

// A key typed into a password box. The box stores whatever character the callback leaves here.
struct TypedKey {
  static constexpr char16_t kRejected = 0x2000;
  char16_t Character;
};

struct CONTROL_EVENT {
  CONTROL_EVENT_CODE Code;
  std::variant<std::monostate, ItemValue, RowAction, PanelFocus, PickerState, FocusedItem, TypedKey> Payload =
      {};
  bool Handled = false;  // the callback's answer to a key that a page container reports

  // Null when the event carries something else.
  template <typename Type>
  Type* Get() {
    return std::get_if<Type>(&Payload);
  }
};

// The callback may destroy the widget that calls it, or its whole page.
using CONTROL_CALLBACK = std::function<void(void* context, CONTROL_EVENT& event)>;
