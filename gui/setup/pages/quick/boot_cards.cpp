// The card on which the user drags the boot options into order, and the button of the boot menu.
#include "engine/variables/variable_cache.h"
#include "generated/strings.h"
#include "gui/setup/frame/node_binding.h"
#include "gui/setup/pages/boot_menu.h"
#include "gui/setup/pages/boot_order_list.h"
#include "gui/setup/pages/quick/cards.h"
#include "gui/setup/pages/quick_mode.h"
#include "gui/toolkit/containers/scroll_panel_container.h"

namespace {

enum : NodeId { Card = FirstBootId, List };

constexpr Style kCollapsedCard = {Bounds(727, 346, 288, 304)};
constexpr Style kCollapsedList = {Bounds(11, 76, 272, 220)};
constexpr Style kExpandedCard = {Bounds(727, 84, 288, 566)};
constexpr Style kExpandedList = {Bounds(11, 76, 272, 484)};

constexpr Style kBootRow = {kButtonStyle,
                            Sized(258, 44),
                            ATTR_TEXT_ALIGN(Alignment::Start),
                            ATTR_FONT_SIZE(13),
                            ATTR_CONTENT_X(10),
                            ATTR_TEXT_X(4),
                            ATTR_ICON_SIZE(24),
                            ATTR_ICON_LAYOUT(IconLayout::Left)};

// The order that the user has dragged together, and the cached one that it was made from.
ItemValue gQkBootOrder;
ItemValue gListedBootOrder;
bool gQkBootListExpanded;

ItemValue CachedBootOrder() {
  return ItemValue::FromBytes(gVariableCache[kVariableBootOrder]);
}

void OnSwitchAllButton() {
  gQkBootListExpanded = !gQkBootListExpanded;
  auto* list = FindQkNode(List)->WidgetAs<CScrollPanelContainer>();
  FindQkNode(Card)->Widget()->ApplyAttributes(gQkBootListExpanded ? kExpandedCard : kCollapsedCard);
  list->ApplyAttributes(gQkBootListExpanded ? kExpandedList : kCollapsedList);
  list->ResetScroll();
  UpdateAndRefresh(*gQkModePageTree.Get());
}

constexpr LAYOUT_ROW kRows[] = {
    {.Id = Card, .Widget = WIDGET_PAGE, .Look = {kCard, kCollapsedCard}},
    {.Parent = Card,
     .Widget = WIDGET_LABEL,
     .Text = STR_QK_BOOT_PRIORITY,
     .Look = {kCardHeading, Bounds(14, 2, 150, 40)}},
    {.Parent = Card,
     .Widget = WIDGET_LABEL,
     .Text = STR_QK_BOOT_PRIORITY_HINT,
     .Look = {kNoteText, kMiddle, ATTR_FONT_SIZE(12), Bounds(14, 41, 262, 34)}},
    {.Parent = Card,
     .Widget = WIDGET_BUTTON,
     .Text = STR_SWITCH_ALL,
     .Look = {kButtonStyle, ATTR_FONT_SIZE(12), Bounds(165, 8, 112, 32)},
     .OnActivate = OnSwitchAllButton},
    {.Parent = Card,
     .Id = List,
     .Widget = WIDGET_SCROLL_PANEL,
     .Look = {kCollapsedList},
     .ValueType = VALUE_ID_LIST,
     .OnValue = [](const ItemValue& order) { gQkBootOrder = order; }},
    {.Widget = WIDGET_BUTTON,
     .Text = STR_BOOT_MENU_BUTTON,
     .Look = {kButtonStyle, ATTR_FONT_SIZE(16), ATTR_CORNER_RADIUS(6), Bounds(727, 650, 288, 52)},
     .OnActivate = ShowBootMenu},
};

}  // namespace

void AppendBootCards(LAYOUT_NODE& page, LAYOUT_NODE& tuning_card) {
  gQkBootListExpanded = false;
  tuning_card.Item.State = [] { return ShownIf(!gQkBootListExpanded); };
  AppendRows(page, kRows);
}

void BuildQkBootList() {
  gQkBootOrder = {};
  gListedBootOrder = CachedBootOrder();
  FillBootOrderList(*FindQkNode(List), gListedBootOrder.Ids(), kBootRow);
}

void SaveQkBootOrder() {
  const ItemValue order = std::exchange(gQkBootOrder, {});
  // An order that has been edited elsewhere since is the newer wish.
  if (!order || order == gListedBootOrder || CachedBootOrder() != gListedBootOrder) return;
  if (EFI_ERROR(ReplaceCachedVariable(kVariableBootOrder, order.Bytes()))) return;
  gListedBootOrder = order;
  gSettingsModified = true;
}
