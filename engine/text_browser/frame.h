// The rectangles of a page: the main list of controls, and the lines and areas around it.
#pragma once

#include "engine/text_browser/controls/text_area_control.h"
#include "engine/text_browser/screen_layout.h"

class BROWSER_FRAME : public BROWSER_OBJECT {
 public:
  explicit BROWSER_FRAME(const FRAME_LAYOUT& layout) : layout_(layout) {}

 protected:
  // The board's scheme, with the frame's background in place of all of its own.
  COLOR_SCHEME ControlColors() const;

  FRAME_LAYOUT layout_;
};

// The title, the status line or one of the help areas.
class TextFrame : public BROWSER_FRAME {
 public:
  explicit TextFrame(const FRAME_LAYOUT& layout);

  void SetFrameText(EFI_HII_HANDLE handle, EFI_STRING_ID id) { text_.SetText(handle, id); }

  EFI_STATUS Draw() override { return text_.Draw(); }
  EFI_STATUS HandleAction(INPUT_ACTION& action) override { return text_.HandleAction(action); }

 private:
  TEXT_AREA_CONTROL text_;
};

class TabFrame : public BROWSER_FRAME {
 public:
  TabFrame(const FRAME_LAYOUT& layout, uint16_t page_id);

  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(INPUT_ACTION& action) override { return tabs_->HandleAction(action); }

 private:
  std::unique_ptr<CONTROL> tabs_;
};

// A control that belongs to no form, with strings of the driver's own.
CONTROL_INFO MakeBuiltInControl(CONTROL_TYPE type, EFI_STRING_ID prompt = 0, EFI_STRING_ID help = 0);
