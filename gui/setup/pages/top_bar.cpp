#include "gui/setup/pages/top_bar.h"

#include "generated/strings.h"
#include "gui/setup/frame/page_styles.h"
#include "gui/setup/frame/setup_session.h"

namespace {

// Clear of the pages' own ids.
enum : NodeId { FaqPopup = 0x20000 };

constexpr LAYOUT_ROW kBarRows[] = {
    {.Widget = WIDGET_IMAGE_BOX, .Look = {Bounds(0, 0, 1024, 80), ATTR_BACKGROUND(palette::kPanel)}},
    {.Widget = WIDGET_IMAGE_BOX, .Look = {kRule, Bounds(0, 79, 1024, 1)}},
    {.Widget = WIDGET_IMAGE_BOX, .Look = {kRule, Bounds(198, 47, 1, 24)}},
};
constexpr LAYOUT_ROW kLogo = {.Widget = WIDGET_IMAGE_BOX,
                              .Look = {Bounds(22, 7, 89, 35), ATTR_PICTURE(IMG_SETUP_LOGO)}};

constexpr LAYOUT_ROW kFaqRows[] = {
    {.Id = FaqPopup,
     .Widget = WIDGET_PAGE,
     .Look = {kGroup, Bounds(700, 604, 300, 100), ATTR_BACKGROUND(palette::kButton)}},
    {.Parent = FaqPopup, .Widget = WIDGET_IMAGE_BOX, .Look = {Bounds(10, 10, 81, 81), ATTR_PICTURE(IMG_FAQ)}},
    {.Parent = FaqPopup,
     .Widget = WIDGET_LABEL,
     .Text = STR_FAQ_HINT,
     .Look = {kBodyText, kMiddle, ATTR_FONT_SIZE(13), Bounds(101, 10, 190, 81)}},
};

void ShowFaqPopup(LAYOUT_NODE& popup, bool shown) {
  popup.Item.State = [shown] { return ShownIf(shown); };
  if (popup.View) popup.View->SetVisible(shown);
}

}  // namespace

void AppendTopBar(LAYOUT_NODE& page, EFI_STRING_ID title) {
  AppendRows(page, kBarRows);
  if (!gBoardVariantFlag) AppendChildNode(page, kLogo);
  AppendChildNode(page, {.Widget = WIDGET_LABEL,
                         .Text = title,
                         .Look = {kTitleText, kMiddle, Bounds(gBoardVariantFlag ? 22 : 126, 10, 700, 30)}});
}

void OnFaqButton(LAYOUT_NODE& button, CONTROL_EVENT& event) {
  LAYOUT_NODE* popup = FindNodeById(button.Root(), FaqPopup);
  if (popup == nullptr) return;
  if (event.Code == CONTROL_EVENT_POINTER_ENTER || event.Code == CONTROL_EVENT_ACTIVATE)
    ShowFaqPopup(*popup, true);
  if (event.Code == CONTROL_EVENT_POINTER_LEAVE) ShowFaqPopup(*popup, false);
}

void AppendFaqPopup(LAYOUT_NODE& page) {
  AppendRows(page, kFaqRows);
  ShowFaqPopup(*page.Children.back(), false);
}
