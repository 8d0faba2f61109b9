#include "gui/setup/dialogs/option_list.h"

#include <algorithm>

#include "engine/library/hii.h"
#include "engine/library/hii_strings.h"
#include "engine/text/message_text.h"
#include "generated/strings.h"
#include "gui/setup/dialogs/confirm_dialog.h"
#include "gui/setup/dialogs/dialog_frame.h"
#include "gui/setup/frame/page_styles.h"
#include "gui/setup/frame/pages.h"
#include "gui/toolkit/widgets/front_end.h"
#include "platform/support/scope.h"

namespace {

enum : NodeId { Help = 1, List };

constexpr DialogBand kBand = {.Y = 169, .Height = 470, .Left = 256};

constexpr LAYOUT_ROW kRows[] = {
    {.Id = Help, .Widget = WIDGET_LABEL, .Look = {kNoteText, Bounds(256, 213, 512, 56)}},
    {.Widget = WIDGET_IMAGE_BOX, .Look = {kRule, Bounds(256, 273, 512, 1)}},
    {.Id = List,
     .Widget = WIDGET_LIST_BOX,
     .Look = {kListBoxStyle, Bounds(256, 280, 512, 300), ATTR_FIT_TO_ROWS(false)},
     .ValueType = VALUE_OPTION},
    {.Widget = WIDGET_BUTTON,
     .Text = STR_OK,
     .Look = {kDialogButton, At(496, 594)},
     .OnActivate = CloseShownPage},
    {.Widget = WIDGET_BUTTON,
     .Text = STR_CANCEL,
     .Look = {kDialogButton, At(636, 594)},
     .OnActivate = CloseShownPage},
};

}  // namespace

OptionChoice RunOptionListPopup(std::u16string title, std::u16string help,
                                std::vector<std::u16string> options) {
  if (options.empty()) {
    ShowNoticeDialog({STR_ERROR, STR_NOTHING_TO_CHOOSE});
    return {EFI_UNSUPPORTED};
  }
  const Ref popup = BuildDialog(std::move(title), kBand, kRows);
  FindNodeById(*popup, Help)->SetText(std::move(help));
  NODE_ITEM& list = FindNodeById(*popup, List)->Item;
  list.Data = [options = std::move(options)] { return ITEM_OPTION_LIST{options}; };
  list.Value = [] { return ItemValue::FromNumber(0); };

  EFI_STATUS status = EFI_UNSUPPORTED;
  popup->Item.OnClose = [&status] {
    status = EFI_ABORTED;
    CloseShownPage();
  };
  const ScopedValue chosen(gListPopupChosen, false);
  RunModalPage(*popup);
  return gListPopupChosen ? OptionChoice{EFI_SUCCESS, gListPopupSelection} : OptionChoice{status};
}

EFI_STATUS GuiShowOptionList(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID help,
                             POST_MENU_ITEM* items, uint16_t count, uint16_t* selection) {
  if (items == nullptr || selection == nullptr) return EFI_INVALID_PARAMETER;
  if (strings == nullptr) strings = gHiiHandle;

  const std::span all(items, count);
  std::vector<EFI_STRING_ID> tokens;
  std::vector<std::u16string> options;
  for (POST_MENU_ITEM& item : all) {
    if (item.State == MENU_ITEM_HIDDEN || item.State == MENU_ITEM_ABORT_KEY) continue;
    if (item.Token == kMenuHiddenToken) {
      item.State = MENU_ITEM_HIDDEN;
      continue;
    }
    tokens.push_back(item.Token);
    options.push_back(GetText(strings, item.Token));
  }
  const OptionChoice choice = RunOptionListPopup(GetText(strings, title), GetText(strings, help), options);
  // Esc, Ok and Cancel alike end the list without a row.
  if (!choice) return EFI_UNSUPPORTED;
  *selection =
      static_cast<uint16_t>(std::ranges::find(all, tokens[choice.Row], &POST_MENU_ITEM::Token) - all.begin());
  return EFI_SUCCESS;
}
