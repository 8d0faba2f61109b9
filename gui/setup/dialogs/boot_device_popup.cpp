#include "gui/setup/dialogs/boot_device_popup.h"

#include "engine/hooks.h"
#include "engine/library/hii_strings.h"
#include "engine/text/post_services.h"
#include "generated/strings.h"
#include "gui/setup/dialogs/option_list.h"
#include "gui/setup/frame/display.h"
#include "post/boot/boot_list.h"
#include "post/boot/boot_popup.h"

namespace {

void ChooseBootDevice() {
  std::vector<uint16_t> entries;
  std::vector<std::u16string> names;
  for (uint16_t entry = 0; entry < gBootPopupCount; ++entry) {
    const char16_t* name = GetBootListEntryName(entry, BootListOrder::BootOrder);
    if (name == nullptr || IsBootListEntryDisabled(entry, BootListOrder::BootOrder)) continue;
    entries.push_back(entry);
    names.emplace_back(name);
  }
  names.push_back(GetText(STR_ENTER_SETUP));

  gBootPopupSelection = 0;
  const OptionChoice choice =
      RunOptionListPopup(GetText(STR_SELECT_BOOT_DEVICE), GetText(STR_BOOT_MENU_LEGEND), names);
  // Esc, and the Cancel that a list of other drivers' makes of it, boot by the defaults.
  if (choice.Status == EFI_ABORTED || choice.Status == EFI_UNSUPPORTED) CallHook(HOOK_PROCEED_TO_BOOT);
  if (!choice) return;
  if (choice.Row < entries.size()) {
    gBootPopupSelection = entries[choice.Row];
  } else {
    gEnterSetupRequested = true;
  }
}

}  // namespace

void ShowBootDevicePopup() {
  // Building the list may prompt for the password, on the text screen.
  RunOutsideSetup(BuildBootPopupList);
  ChooseBootDevice();
  RunOutsideSetup([] { CallHook(HOOK_BOOT_POPUP_CHOICE, BootBbsPopupSelection); });
}
