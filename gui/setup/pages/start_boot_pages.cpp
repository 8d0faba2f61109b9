#include "gui/setup/pages/start_boot_pages.h"

#include "engine/forms/notices.h"
#include "engine/variables/cached_orders.h"
#include "engine/variables/variable_cache.h"
#include "generated/board_variables.h"
#include "generated/strings.h"
#include "gui/setup/dialogs/confirm_dialog.h"
#include "gui/setup/frame/display.h"
#include "gui/setup/frame/node_binding.h"
#include "gui/setup/frame/page_styles.h"
#include "gui/setup/frame/pages.h"
#include "gui/setup/pages/boot_order_list.h"
#include "gui/setup/pages/start_page.h"
#include "platform/support/variables.h"
#include "post/boot/boot_popup.h"
#include "post/boot/launch.h"
#include "post/flow/boot_flow.h"

namespace {

using BootOrder = BOOT_ORDER_VARIABLE;

constexpr Style kList = {Bounds(340, 130, 580, 568), ATTR_LIST_GAP(4)};
constexpr Style kEntry = {kFlatButtonStyle,
                          Sized(564, 44),
                          ATTR_TEXT_X(10),
                          ATTR_BACKGROUND(palette::kPanel),
                          ATTR_HOVER_BACKGROUND(palette::kButton),
                          ATTR_FOCUS_BACKGROUND(palette::kAccentDeep),
                          ATTR_HOVER_FOCUS_BACKGROUND(palette::kAccentDeep),
                          ATTR_ICON_LAYOUT(IconLayout::Left),
                          ATTR_ICON_SIZE(24)};

constexpr LAYOUT_ROW kOrderSideRows[] = {
    {.Widget = WIDGET_IMAGE_BOX, .Look = {Bounds(0, 140, 320, 40), ATTR_BACKGROUND(palette::kPanel)}},
    {.Widget = WIDGET_LABEL,
     .Text = STR_BOOT_ORDER,
     .Look = {kHeadingText, kMiddle, Bounds(100, 140, 220, 40)}},
    {.Widget = WIDGET_LABEL, .Text = STR_BOOT_ORDER_HINT, .Look = {kNoteText, Bounds(100, 190, 220, 100)}},
};

// Empty until the user has dragged an option.
std::vector<uint16_t> gPendingOrder;

Ref<LAYOUT_NODE> BuildSubPage(EFI_STRING_ID title, void (*on_back)()) {
  const LAYOUT_ROW rows[] = {
      {.Widget = WIDGET_PAGE,
       .Look = {kBackdrop, ATTR_NAVIGATION_MODE(NavigationMode::WrapWithTab)},
       .OnClose = on_back},
      {.Widget = WIDGET_BUTTON,
       .Look = {kButtonStyle, Bounds(40, 80, 48, 48), ATTR_PICTURE(IMG_START_BACK)},
       .OnActivate = on_back},
      {.Widget = WIDGET_LABEL,
       .Text = title,
       .Look = {kTitleText, kMiddle, ATTR_FONT_SIZE(24), Bounds(100, 80, 820, 48)}},
  };
  return BuildPage(rows);
}

// The cache gets the order too, or the next save would bring the old one back.
EFI_STATUS WritePendingOrder() {
  if (gPendingOrder.empty()) return EFI_SUCCESS;
  ByteVector order = ToVector(BytesOfElements(gPendingOrder));
  const EFI_STATUS status = WriteVariable(BootOrder::kName, BootOrder::kGuid, BootOrder::kAttributes, order);
  if (EFI_ERROR(status)) return status;
  MarkDisabledEntries(kVariableBootOrder, order);
  return ReplaceCachedVariable(kVariableBootOrder, order);
}

void OnBootOrderPageBack() {
  ShowConfirmDialog(gMessageTexts[MSG_SAVE_AND_EXIT], [] {
    if (const EFI_STATUS status = WritePendingOrder(); EFI_ERROR(status)) return ReportSaveFailure(status);
    ShowStartPage();
  });
}

void OnBootOptionListBack() {
  ShowConfirmDialog(gMessageTexts[MSG_SAVE_AND_EXIT], ShowStartPage);
}

void BootEntry(uint16_t entry) {
  if (gForcedSetup) return;
  gBootPopupSelection = entry;
  RunOutsideSetup([entry] { LaunchBootListEntry(entry, BootListOrder::BootOrder); });
}

}  // namespace

void ShowBootOrderPage() {
  gPendingOrder.clear();
  const Ref page = BuildSubPage(STR_START_BOOT, OnBootOrderPageBack);
  AppendRows(*page, kOrderSideRows);
  LAYOUT_NODE& list =
      AppendChildNode(*page, {.Widget = WIDGET_SCROLL_PANEL,
                              .Look = {kList},
                              .ValueType = VALUE_ID_LIST,
                              .OnValue = [](const ItemValue& order) { gPendingOrder = order.Ids(); }});
  RefreshNodeTree(*page);
  FillBootOrderList(list, ReadVariableArray<uint16_t>(BootOrder::kName, BootOrder::kGuid), kEntry);
  ShowPage(*page, FindFocusableNode(list));
}

void ShowBootOptionListPage() {
  const Ref page = BuildSubPage(STR_START_BBS_MENU, OnBootOptionListBack);
  LAYOUT_NODE& list = AppendChildNode(*page, {.Widget = WIDGET_VERTICAL_LIST, .Look = {kList}});
  for (uint16_t entry = 0; const auto found = FindBootListEntry(entry, BootListOrder::BootOrder); ++entry) {
    const char16_t* name = GetBootListEntryName(entry, BootListOrder::BootOrder);
    if (name == nullptr) continue;
    LAYOUT_NODE& button = AppendChildNode(
        list,
        {.Widget = WIDGET_BUTTON, .Look = {kEntry, ATTR_ICON(GetBootOptionIcon(found->Option->Number))}});
    button.SetText(name);
    button.Item.OnActivate = [entry] { BootEntry(entry); };
  }
  ShowPage(*page, list.Children.empty() ? nullptr : list.Children.front().Get());
}
