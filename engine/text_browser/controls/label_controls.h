// The controls that show a statement and have no value to edit.
#pragma once

#include "engine/text_browser/controls/control.h"

// A prompt that can be chosen, to no effect of its own.
class LABEL_CONTROL : public CONTROL {
 public:
  using CONTROL::CONTROL;

  EFI_STATUS HandleAction(INPUT_ACTION& action) override;

 private:
  void Paint() override { DrawPrompt(ValueColors(has_focus_)); }
};

// Gives the questions of its page their defaults.
class RESET_BUTTON_CONTROL : public LABEL_CONTROL {
 public:
  using LABEL_CONTROL::LABEL_CONTROL;

  EFI_STATUS HandleAction(INPUT_ACTION& action) override;
};

// Tells its driver when it is chosen or, if it is a polled one, at every refresh.
class ACTION_CONTROL : public LABEL_CONTROL {
 public:
  using LABEL_CONTROL::LABEL_CONTROL;

  EFI_STATUS HandleAction(INPUT_ACTION& action) override;
};

// Leads to another page, or runs a special action.
class SUBMENU_CONTROL : public CONTROL {
 public:
  using CONTROL::CONTROL;

  EFI_STATUS HandleAction(INPUT_ACTION& action) override;

 private:
  void Paint() override;
};

// A prompt with a second text in the value column.
class TEXT_CONTROL : public CONTROL {
 public:
  using CONTROL::CONTROL;

  bool SetFocus(bool) override { return false; }
  size_t GetControlHeight() override;
  EFI_STATUS HandleAction(INPUT_ACTION& action) override;

 private:
  void Paint() override;
  size_t PromptWidth() const override { return PromptWidthBesideValue(); }
  std::u16string SecondText() const;
  size_t SecondTextWidth() const { return ValueWidth() + 1; }
};
