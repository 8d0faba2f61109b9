#include "engine/forms/notices.h"

#include "engine/library/hii_strings.h"
#include "engine/variables/cache_save.h"
#include "generated/strings.h"
#include "platform/protocols/post_manager.h"
#include "platform/support/protocols.h"
#include "platform/uefi/simple_text_output.h"

bool ShowNotice(EFI_STRING_ID title, const std::u16string& message) {
  const auto* post = LocateProtocol<POST_MANAGER_PROTOCOL>();
  if (post == nullptr) return false;
  uint8_t button = kButtonNone;
  post->ShowPostMessageBox(GetText(title).c_str(), message.c_str(), MESSAGE_BOX_OK, &button);
  return true;
}

void ShowFatalSetupError(EFI_STRING_ID message) {
  constexpr size_t kSecondsShown = 20;
  const std::u16string text = GetText(message);
  const auto* post = LocateProtocol<POST_MANAGER_PROTOCOL>();
  EFI_EVENT timer = nullptr;
  const bool shown = post != nullptr && !EFI_ERROR(post->ShowInfoBox(GetText(STR_UNRECOVERABLE_ERROR).c_str(),
                                                                     text.c_str(), kSecondsShown, &timer));
  if (!shown && gST->ConOut != nullptr) gST->ConOut->OutputString(gST->ConOut, text.c_str());
}

void ReportSaveFailure(EFI_STATUS status) {
  ShowNotice(STR_SAVE_ERROR, DescribeSaveFailure(status));
}
