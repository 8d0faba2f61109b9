// A password question, with its dialogue to set, change or clear the password.
#pragma once

#include "engine/text_browser/controls/label_controls.h"

class PASSWORD_CONTROL : public LABEL_CONTROL {
 public:
  using LABEL_CONTROL::LABEL_CONTROL;

  EFI_STATUS HandleAction(INPUT_ACTION& action) override;

 private:
  class TypedPassword;

  void EditPassword();

  // These ask the user. False ends the dialogue; when that is no cancellation, the user has been told why.
  bool PromptPassword(EFI_STRING_ID title, TypedPassword& typed) const;
  bool ProveCurrentPassword() const;
  bool ChooseNewPassword(TypedPassword& chosen) const;
  bool ConfirmNewPassword(const TypedPassword& chosen) const;

  bool CheckCurrentPassword(const TypedPassword& typed) const;
  void StorePassword(const TypedPassword& password);

  bool IsDrivePassword() const { return info_.Variable == kVariableDriveSecurity; }
};
