// A string question, edited in a popup.
#pragma once

#include "engine/text_browser/controls/control.h"

class STRING_CONTROL : public CONTROL {
 public:
  using CONTROL::CONTROL;

  size_t GetControlHeight() override;
  EFI_STATUS HandleAction(INPUT_ACTION& action) override;

 private:
  void Paint() override;
  size_t PromptWidth() const override { return PromptWidthBesideValue(); }

  std::u16string Value() const;
  // Nothing when the user cancels.
  std::optional<std::u16string> EditStringInPopup() const;
};
