#include "post/boot/security_violation.h"

#include "engine/library/hii_strings.h"
#include "engine/text/screen_buffer.h"
#include "generated/strings.h"
#include "platform/support/scope.h"
#include "post/boot/boot_logo_status.h"
#include "post/post_manager.h"
#include "post/post_state.h"

namespace {

void ShowViolationBox() {
  constexpr EFI_STRING_ID kButtons[] = {STR_OK};
  SetTextModeForScreenSize();
  ClearScreen();
  uint8_t choice = kButtonNone;
  gPostManager.ShowMessageBoxWithKeys(GetText(STR_SECURE_BOOT_VIOLATION).c_str(),
                                      GetText(STR_SECURE_BOOT_VIOLATION_TEXT).c_str(), nullptr,
                                      kBoxStyleError, MESSAGE_BOX_CUSTOM_BUTTONS, kButtons,
                                      std::size(kButtons), nullptr, 0, &choice, nullptr);
}

}  // namespace

void ReportSecurityViolation(EFI_STATUS status) {
  if (status == EFI_SECURITY_VIOLATION) ShowViolationBox();
}

void ReportImageLoadDenied(EFI_STATUS status) {
  if (status != EFI_SECURITY_VIOLATION && status != EFI_ACCESS_DENIED) return;
  // Popups take the mouse only in this state.
  const ScopedValue state(gPostState, POST_STATE_SETUP_RUNNING);
  ShowViolationBox();
  InvalidateBgrtStatus();
}
