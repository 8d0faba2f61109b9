#include "engine/text_browser/controls/password_control.h"

#include <algorithm>

#include "engine/forms/callbacks.h"
#include "engine/forms/question_values.h"
#include "engine/ifr/ifr_fields.h"
#include "engine/library/hii_strings.h"
#include "engine/login.h"
#include "engine/text/message_text.h"
#include "engine/text/popups/text_entry_popup.h"
#include "engine/text_browser/browser_services.h"
#include "generated/strings.h"
#include "platform/support/scope.h"
#include "platform/support/strings.h"

namespace {

// Returns false, for the caller to end the dialogue with.
bool Refuse(MESSAGE_ID message) {
  ShowTextMessageBox(gMessageTexts[message], MESSAGE_BOX_OK);
  return false;
}

}  // namespace

// Padded with zeros to the question's width, and wiped at the end.
class PASSWORD_CONTROL::TypedPassword {
 public:
  explicit TypedPassword(const CONTROL_INFO& info) : characters_(info.Width / sizeof(char16_t)) {}
  ~TypedPassword() { WipeBytes({reinterpret_cast<uint8_t*>(characters_.data()), Bytes().size()}); }

  size_t MaxLength() const { return characters_.size(); }
  ByteSpan Bytes() const { return BytesOfElements(characters_); }
  std::u16string_view Text() const { return {characters_.begin(), std::ranges::find(characters_, u'\0')}; }

  void Assign(std::u16string_view text, bool upper_case) {
    for (size_t i = 0; i < characters_.size(); ++i) {
      const char16_t character = i < text.size() ? text[i] : u'\0';
      characters_[i] = upper_case ? ToUpper(character) : character;
    }
  }

 private:
  std::vector<char16_t> characters_;
};

EFI_STATUS PASSWORD_CONTROL::HandleAction(INPUT_ACTION& action) {
  if (CodeOf(action) != ACTION_SELECT || !IsEditable()) return EFI_UNSUPPORTED;
  EditPassword();
  return EFI_SUCCESS;
}

void PASSWORD_CONTROL::EditPassword() {
  TypedPassword password(info_);
  if (ProveCurrentPassword() && ChooseNewPassword(password)) StorePassword(password);
}

bool PASSWORD_CONTROL::PromptPassword(EFI_STRING_ID title, TypedPassword& typed) const {
  TEXT_ENTRY_POPUP popup(GetText(title), u"", typed.MaxLength(), true);
  if (!popup.Run()) return false;
  typed.Assign(popup.Text(), PasswordNeedsEncoding(info_));
  return true;
}

bool PASSWORD_CONTROL::ProveCurrentPassword() const {
  const BootManagerServices& services = gBootManagerServices;
  const bool guards_drive =
      IsDrivePassword() && !EFI_ERROR(services.CheckHddPasswordControl(info_, u"", false));
  if (!guards_drive && !services.IsPasswordControlSet(info_)) return true;

  TypedPassword typed(info_);
  if (!PromptPassword(STR_ENTER_CURRENT_PASSWORD, typed)) return false;
  const bool right = guards_drive ? !EFI_ERROR(services.CheckHddPasswordControl(info_, typed.Text(), true))
                                  : CheckCurrentPassword(typed);
  return right || Refuse(MSG_INVALID_PASSWORD);
}

bool PASSWORD_CONTROL::ChooseNewPassword(TypedPassword& chosen) const {
  while (PromptPassword(STR_CREATE_NEW_PASSWORD, chosen)) {
    const size_t length = chosen.Text().size();
    if (length != 0 && length < GetQuestionMinimum(info_.Opcode)) return Refuse(MSG_INVALID_INPUT_RANGE);
    if (length != 0 || IsDrivePassword()) return ConfirmNewPassword(chosen);
    if (!gBootManagerServices.IsPasswordControlSet(info_)) return Refuse(MSG_INVALID_PASSWORD);
    if (ShowTextMessageBox(gMessageTexts[MSG_CLEAR_OLD_PASSWORD], MESSAGE_BOX_YES_NO) == kButtonOkOrYes)
      return true;
  }
  return false;
}

bool PASSWORD_CONTROL::ConfirmNewPassword(const TypedPassword& chosen) const {
  TypedPassword again(info_);
  if (!PromptPassword(STR_CONFIRM_NEW_PASSWORD, again)) return false;
  return again.Text() == chosen.Text() || Refuse(MSG_INVALID_PASSWORD);
}

bool PASSWORD_CONTROL::CheckCurrentPassword(const TypedPassword& typed) const {
  ByteVector stored = ReadControlValue(info_);
  ByteVector offered =
      PasswordNeedsEncoding(info_) ? EncodePasswordCopy(typed.Text(), info_.Width) : ToVector(typed.Bytes());
  const ScopeExit wipe([&] {
    WipeBytes(stored);
    WipeBytes(offered);
  });
  return stored == offered;
}

void PASSWORD_CONTROL::StorePassword(const TypedPassword& password) {
  SaveCallbackOldValue(&info_);
  SaveCallbackNewValue(info_, password.Bytes());
  Report(PasswordChanged{password.Text()});
  if (IsDrivePassword()) gBootManagerServices.RefreshHddSecurityStatus();
  if (info_.IsInteractive()) CallQuestionCallback(info_, REASON_CHANGING);
}
