// What all dialogs have in common: a dimmed page, a band across the screen and a title.
#pragma once

#include <string>

#include "gui/setup/frame/layout_node.h"

struct DialogBand {
  int32_t Y = 229;
  int32_t Height = 350;
  // Of the title, which the dialog's own rows line up with.
  int32_t Left = 225;
};

// The rows lie over the band, in screen coordinates. Esc closes the dialog unless the root's OnClose is
// replaced. Show it with ShowOverlay or RunModalPage.
Ref<LAYOUT_NODE> BuildDialog(std::u16string title, DialogBand band, std::span<const LAYOUT_ROW> rows);
