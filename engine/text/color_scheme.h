// The colours of the text screens. Backgrounds are in the high nibble, ready to be ORed with a foreground.
#pragma once

#include <cstdint>

struct COLOR_SCHEME {
  uint8_t PageBackground;
  uint8_t DimForeground;
  uint8_t SelectedTabBackground;
  uint8_t SelectedTabForeground;
  uint8_t FocusBackground;
  uint8_t FocusForeground;
  uint8_t Background;
  uint8_t Foreground;
  uint8_t PromptBackground;
  uint8_t PromptFocusForeground;
  uint8_t PromptForeground;
  uint8_t FieldFocusBackground;
  uint8_t FieldEditForeground;
  uint8_t PopupForeground;
  uint8_t PopupBackground;
};
static_assert(sizeof(COLOR_SCHEME) == 15);

// The board's scheme, by HOOK_GET_COLOR_SCHEME.
COLOR_SCHEME GetColorScheme();

// Implemented by POST.
void GetColorSchemeDefault(COLOR_SCHEME& scheme);
