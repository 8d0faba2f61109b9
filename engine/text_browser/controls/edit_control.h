// A prompt with a field that is typed into where it stands. The first character replaces what it shows.
#pragma once

#include "engine/text_browser/controls/control.h"

class EDIT_CONTROL : public CONTROL {
 public:
  // Losing the focus ends an edit.
  bool SetFocus(bool focus) override;
  void EndEdit() override;

 protected:
  EDIT_CONTROL(const CONTROL_INFO& info, const COLOR_SCHEME& colors);

  void Paint() override;
  size_t PromptWidth() const override { return PromptWidthBesideValue(); }

  // Both fail when the field cannot take the key.
  EFI_STATUS TypeCharacter(char16_t character);
  EFI_STATUS DeleteCharacter();

  std::u16string text_;

 private:
  void BeginEdit();

  size_t max_chars_;
  std::u16string backup_;
};
