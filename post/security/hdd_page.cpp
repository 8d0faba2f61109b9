// The state and the password questions of the setup's drive-password page.
#include "engine/forms/question_values.h"
#include "engine/library/hii_strings.h"
#include "engine/text_browser/browser_state.h"
#include "engine/variables/variable_cache.h"
#include "generated/board_variables.h"
#include "generated/strings.h"
#include "platform/support/variables.h"
#include "post/post_manager.h"
#include "post/security/hdd_security.h"

namespace {

HDD_SECURITY_STATUS StatusFrom(ByteSpan value) {
  HDD_SECURITY_STATUS status{};
  CopyBytes(MutableBytesOf(status), value);
  return status;
}

void DescribeState(const HDD_SECURITY_DEVICE& drive, HDD_SECURITY_STATUS& status) {
  const uint16_t state = drive.Status();
  const uint32_t extended = drive.ExtendedStatus();
  status.Supported = (state & kHddSecuritySupported) != 0;
  status.Enabled = (state & kHddSecurityEnabled) != 0;
  status.Locked = (state & kHddLocked) != 0;
  status.Frozen = (state & kHddFrozen) != 0;
  status.UserPasswordInstalled = (extended & kHddUserPasswordInstalled) != 0;
  status.MasterPasswordUsable = (extended & kHddMasterPasswordUsable) != 0;
  status.PasswordMayBeSet = status.Locked || drive.UnlockedWithMaster || !status.UserPasswordInstalled;
  const auto board = ReadRecordVariable<SI_BOARD_ITEM_CONTROL>();
  if (board && board->MasterPasswordOffered == 1) status.MasterPasswordOffered = status.MasterPasswordUsable;
}

HddPasswordType PasswordTypeOf(const CONTROL_INFO& control) {
  return GetQuestionStorageOffset(control) == offsetof(HDD_SECURITY_STATUS, UserPassword)
             ? HddPasswordType::User
             : HddPasswordType::Master;
}

}  // namespace

void GetHddSecurityStatus(MutableByteSpan value, uint16_t index) {
  gCurrentHddIndex = index;
  const HDD_SECURITY_DEVICE* drive = GetHddSecurityDevice(index);
  if (drive == nullptr) return;
  HDD_SECURITY_STATUS status = StatusFrom(value);
  DescribeState(*drive, status);
  CopyBytes(value, BytesOf(status));
}

EFI_STRING_ID UpdateIdeSecDev(uint16_t index) {
  if (const auto value = ReadVariable(HDD_SECURITY_STATUS::kName, HDD_SECURITY_STATUS::kGuid)) {
    GetHddSecurityStatus(*value, index);
    WriteVariable(HDD_SECURITY_STATUS::kName, HDD_SECURITY_STATUS::kGuid, kVariableBootTime, *value);
  }
  const HDD_SECURITY_DEVICE* drive = GetHddSecurityDevice(index);
  return drive != nullptr ? drive->PromptToken : 0;
}

void RefreshHddSecurityStatus() {
  ByteVector value = GetCachedVariableCopy(kVariableDriveSecurity);
  if (value.empty()) return;
  GetHddSecurityStatus(value, gCurrentHddIndex);
  WriteQuestionValue(kVariableDriveSecurity, 0, value);
  RequestTextBrowserRedraw();
}

EFI_STATUS CheckHddPasswordControl(const CONTROL_INFO& control, std::u16string_view text, bool commit) {
  const ByteVector value = GetCachedVariableCopy(kVariableDriveSecurity);
  if (value.empty()) return EFI_NOT_FOUND;
  const HDD_SECURITY_STATUS status = StatusFrom(value);
  const HddPasswordType type = PasswordTypeOf(control);
  if (!status.Enabled || (type == HddPasswordType::Master && !status.MasterPasswordUsable))
    return EFI_UNSUPPORTED;
  if (!commit) return EFI_SUCCESS;
  HDD_SECURITY_DEVICE* drive = GetHddSecurityDevice(gCurrentHddIndex);
  return drive != nullptr && UnlockHdd(text, *drive, type) == EFI_SUCCESS ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS SetHddPasswordControl(const CONTROL_INFO& control, std::u16string_view text) {
  if (control.Variable != kVariableDriveSecurity) return EFI_UNSUPPORTED;
  if (SetHddPassword(gCurrentHddIndex, text, PasswordTypeOf(control))) return EFI_SUCCESS;
  // A missing drive has had its own message.
  if (const HDD_SECURITY_DEVICE* drive = GetHddSecurityDevice(gCurrentHddIndex)) {
    uint8_t button = kButtonNone;
    gPostManager.ShowPostMessageBox(GetText(drive->PromptToken).c_str(),
                                    GetText(STR_HDD_PASSWORD_REFUSED).c_str(), MESSAGE_BOX_OK, &button);
  }
  return EFI_ACCESS_DENIED;
}
