#include "gui/setup/forms/password_change.h"

#include "engine/forms/callbacks.h"
#include "engine/forms/question_values.h"
#include "engine/ifr/ifr_fields.h"
#include "platform/support/strings.h"
#include "post/security/hdd_security.h"
#include "post/security/passwords.h"

namespace {

// A password in one of its stored forms.
struct SecretBytes {
  ~SecretBytes() { WipeBytes(Bytes); }

  ByteVector Bytes;
};

bool IsDrivePassword(const CONTROL_INFO& question) {
  return question.Variable == kVariableDriveSecurity;
}

SecretBytes AsTyped(const CONTROL_INFO& question, std::u16string_view text) {
  return {FitBytes(BytesOfElements(text), question.Width)};
}

SecretBytes AsStored(const CONTROL_INFO& question, std::u16string_view text) {
  if (!PasswordNeedsEncoding(question)) return AsTyped(question, text);
  return {EncodePasswordCopy(text, question.Width)};
}

// Like the prompt at POST, it also accepts a password that earlier firmware stored unencoded.
bool IsCurrentPassword(const CONTROL_INFO& question, std::u16string_view text) {
  if (IsDrivePassword(question)) return CheckHddPasswordControl(question, text, true) == EFI_SUCCESS;
  const SecretBytes stored{ReadControlValue(question)};
  return stored.Bytes == AsStored(question, text).Bytes || stored.Bytes == AsTyped(question, text).Bytes;
}

bool IsAcceptable(const CONTROL_INFO& question, const PasswordEntries& entries) {
  return entries.New == entries.Confirmation && entries.New.size() >= GetQuestionMinimum(question.Opcode) &&
         entries.New.size() <= GetQuestionMaximum(question.Opcode);
}

bool Store(const CONTROL_INFO& question, std::u16string_view text) {
  SaveCallbackNewValue(question, AsTyped(question, text).Bytes);
  SaveCallbackOldValue(&question);
  EFI_STATUS status = SetHddPasswordControl(question, text);
  if (status == EFI_UNSUPPORTED) status = WriteControlValue(question, AsStored(question, text).Bytes);
  if (IsDrivePassword(question)) RefreshHddSecurityStatus();
  if (!EFI_ERROR(status) && question.IsInteractive())
    status = CallQuestionCallback(question, REASON_CHANGING);
  return !EFI_ERROR(status);
}

}  // namespace

PasswordEntries::~PasswordEntries() {
  for (std::u16string* text : {&Current, &New, &Confirmation}) WipeAndFreeString(*text);
}

bool IsPasswordInstalled(const CONTROL_INFO& question) {
  return IsDrivePassword(question) ? CheckHddPasswordControl(question, {}, false) == EFI_SUCCESS
                                   : IsPasswordControlSet(question);
}

PasswordResult CheckAndStorePassword(const CONTROL_INFO& question, PasswordEntries& entries) {
  if (question.Variable == kVariableEngineData || IsDrivePassword(question)) {
    for (std::u16string* text : {&entries.Current, &entries.New, &entries.Confirmation}) {
      for (char16_t& character : *text) character = ToUpper(character);
    }
  }

  if (entries.Current.empty()) {
    if (IsPasswordInstalled(question)) return PasswordResult::Refused;
  } else if (!IsCurrentPassword(question, entries.Current)) {
    return PasswordResult::WrongCurrent;
  } else if (entries.New.empty() && entries.Confirmation.empty() && !IsDrivePassword(question)) {
    return PasswordResult::ClearingWanted;
  }
  return IsAcceptable(question, entries) && Store(question, entries.New) ? PasswordResult::Stored
                                                                         : PasswordResult::Refused;
}

bool ClearPassword(const CONTROL_INFO& question) {
  return Store(question, {});
}
