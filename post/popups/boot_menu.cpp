// The boot pop-up as a POST menu.
#include "engine/hooks.h"
#include "engine/library/hii_strings.h"
#include "engine/text/screen_buffer.h"
#include "engine/text_browser/browser_state.h"
#include "generated/strings.h"
#include "platform/support/protocols.h"
#include "post/boot/boot_list.h"
#include "post/boot/boot_popup.h"
#include "post/flow/boot_flow.h"
#include "post/popups/popups.h"

namespace {

POST_MENU_ITEM MenuItem(EFI_STRING_ID token) {
  return {token, {}, nullptr, 0, MENU_ITEM_NORMAL};
}

// An item's index is its entry in the boot list. "Enter Setup" comes last.
std::vector<POST_MENU_ITEM> ListBootEntries() {
  std::vector<POST_MENU_ITEM> items;
  for (size_t entry = 0; entry < gBootPopupCount; ++entry) {
    const char16_t* name = GetBootListEntryName(entry, BootListOrder::BootOrder);
    const bool hidden = name == nullptr || IsBootListEntryDisabled(entry, BootListOrder::BootOrder);
    items.push_back(MenuItem(hidden ? kMenuHiddenToken : NewStringAllLanguages(gHiiHandle, name)));
  }
  items.push_back(MenuItem(STR_ENTER_SETUP));
  return items;
}

}  // namespace

void ShowBootPopupViaPostMenu() {
  const auto* post_manager = LocateProtocol<POST_MANAGER_PROTOCOL>();
  if (post_manager == nullptr) return;
  ClearScreen();
  SetScreenLayout();

  std::vector<POST_MENU_ITEM> items = ListBootEntries();
  uint16_t chosen = 0;
  gBootPopupSelection = 0;
  const EFI_STATUS status =
      post_manager->ShowPostMenu(gHiiHandle, STR_SELECT_BOOT_DEVICE, STR_BOOT_MENU_LEGEND, items.data(),
                                 static_cast<uint16_t>(items.size()), &chosen);
  if (status == EFI_ABORTED) CallHook(HOOK_PROCEED_TO_BOOT);
  if (!EFI_ERROR(status) && chosen == gBootPopupCount) gEnterSetupRequested = true;
  if (!EFI_ERROR(status) && chosen < gBootPopupCount) gBootPopupSelection = chosen;

  gBootFlowValue = BOOT_FLOW_NORMAL;
  WriteStoredBootFlow(BOOT_FLOW_NORMAL);
}
