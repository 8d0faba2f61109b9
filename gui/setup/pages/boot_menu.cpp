#include "gui/setup/pages/boot_menu.h"

#include "engine/library/hii_strings.h"
#include "engine/text/hot_key_handlers.h"
#include "generated/board_variables.h"
#include "generated/strings.h"
#include "gui/setup/dialogs/dialog_frame.h"
#include "gui/setup/dialogs/message_box.h"
#include "gui/setup/frame/display.h"
#include "gui/setup/frame/page_styles.h"
#include "gui/setup/frame/pages.h"
#include "gui/setup/pages/quick_mode.h"
#include "platform/support/variables.h"
#include "post/boot/launch.h"
#include "post/flow/boot_flow.h"

namespace {

enum : NodeId { List = 1 };

constexpr DialogBand kBand = {.Y = 229, .Height = 410, .Left = 256};

constexpr LAYOUT_ROW kRows[] = {
    {.Id = List,
     .Widget = WIDGET_LIST_BOX,
     .Look = {kListBoxStyle, Bounds(253, 280, 518, 294), ATTR_FIT_TO_ROWS(false)},
     .ValueType = VALUE_OPTION,
     .Value = [] { return ItemValue::FromNumber(0); }},
    {.Widget = WIDGET_BUTTON,
     .Text = STR_CANCEL,
     .Look = {kDialogButton, At(641, 590)},
     .OnActivate = CloseShownPage},
};

void Launch(uint16_t entry) {
  if (!gForcedSetup) RunOutsideSetup([entry] { LaunchBootListEntry(entry, BootListOrder::BootOrder); });
  ShowCurrentPage();
}

}  // namespace

void ShowBootMenu() {
  std::vector<uint16_t> entries;
  ITEM_OPTION_LIST names;
  for (uint16_t entry = 0, count = CountBootListEntries(); entry < count; ++entry) {
    const char16_t* name = GetBootListEntryName(entry, BootListOrder::BootOrder);
    if (name == nullptr || IsBootListEntryDisabled(entry, BootListOrder::BootOrder)) continue;
    entries.push_back(entry);
    names.Options.emplace_back(name);
  }
  if (entries.empty()) {
    ShowMessageBoxByIds(STR_BOOT_MENU, STR_NO_BOOTABLE_DEVICES, MESSAGE_BOX_OK);
    return;
  }
  const Ref menu = BuildDialog(GetText(STR_BOOT_MENU), kBand, kRows);
  NODE_ITEM& list = FindNodeById(*menu, List)->Item;
  list.Data = [names] { return names; };
  list.OnValue = [entries](const ItemValue& row) { Launch(entries[row.Number()]); };
  ShowOverlay(*menu);
}

void OnBootMenuKey() {
  if (!IsPageShown(gQkModePageTree)) return;
  const auto items = ReadRecordVariable<SI_BOARD_ITEM_CONTROL>();
  if (items && items->BootMenuKeyEnabled != 0) ShowBootMenu();
}
