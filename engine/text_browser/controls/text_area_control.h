// A block of wrapped text: a subtitle, the title and status lines, and the help areas.
#pragma once

#include "engine/text/drawing.h"
#include "engine/text_browser/controls/control.h"

class TEXT_AREA_CONTROL : public CONTROL {
 public:
  TEXT_AREA_CONTROL(const CONTROL_INFO& info, const COLOR_SCHEME& colors);

  void SetText(EFI_HII_HANDLE handle, EFI_STRING_ID id);
  void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }

  // A text of more lines than rows then answers to the help-scroll keys.
  void MakeScrollable() { scrollable_ = true; }

  bool SetFocus(bool) override { return false; }
  EFI_STATUS HandleAction(INPUT_ACTION& action) override;

 private:
  void Paint() override;

  TextAlignment alignment_ = TextAlignment::Left;
  bool scrollable_ = false;
  size_t first_line_ = 0;
};
