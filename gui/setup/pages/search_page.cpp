// The search page, which lists the settings that match a query as rows in which they can be changed.
#include "engine/library/hii_strings.h"
#include "engine/text/hot_key_handlers.h"
#include "generated/strings.h"
#include "gui/setup/dialogs/message_box.h"
#include "gui/setup/forms/control_rows.h"
#include "gui/setup/forms/periodic_refresh.h"
#include "gui/setup/forms/search.h"
#include "gui/setup/frame/node_binding.h"
#include "gui/setup/frame/page_styles.h"
#include "gui/setup/frame/pages.h"
#include "gui/setup/pages/advanced_frame.h"
#include "gui/setup/pages/quick_mode.h"
#include "platform/support/print.h"
#include "platform/support/strings.h"

namespace {

enum : NodeId { Query = 1, Results };

constexpr uint16_t kLongestQuery = 32;
// The list shows twelve rows of one line; those below are made as the list asks for them.
constexpr size_t kRowsInSight = 13;
constexpr uint8_t kDimming = 0xA0;

Weak<LAYOUT_NODE> gSearchPage;

void ShowSearchMessage(const std::u16string& title, const std::u16string& text) {
  uint8_t button = kButtonNone;
  GuiDisplayMessageBox(title.c_str(), text.c_str(), MESSAGE_BOX_OK, &button);
}

void ShowSearchResults(const std::vector<CONTROL_INFO*>& matches) {
  LAYOUT_NODE& list = *FindNodeById(*gSearchPage.Get(), Results);
  RemoveChildNodes(list);
  for (CONTROL_INFO* control : matches) BuildControlRowNodes(list, *control);
  // A sensor among the matches shows what it reads now.
  ReadSensorRowsNow(list);
  DeferRowsFrom(list, kRowsInSight);
  // A new list starts at its top.
  list.Raise(REFRESH_RECREATE);
  RefreshNodeTree(list);
}

void OnSearchTextEntered(const ItemValue& value) {
  const std::u16string query = value.Text();
  FindNodeById(*gSearchPage.Get(), Query)->SetText(query);
  if (!IsQueryLongEnough(query)) return ShowSearchMessage({}, GetText(STR_SEARCH_TOO_SHORT));

  const std::vector<CONTROL_INFO*> matches = CollectSearchMatches(query);
  ShowSearchResults(matches);
  if (matches.empty())
    ShowSearchMessage(GetText(STR_SEARCH_NOT_FOUND_TITLE),
                      FormatText(GetText(STR_SEARCH_NOT_FOUND), ToUpper(query)));
}

// The field answers by committing its text, which runs the search.
void OnSearchEnter() {
  const Ref field(FindNodeById(*gSearchPage.Get(), Query)->View.Get());
  field->HandleKey(ACTION_SELECT);
}

constexpr LAYOUT_ROW kRows[] = {
    {.Widget = WIDGET_PAGE,
     .Look = {kWholeScreen, ATTR_NAVIGATION_MODE(NavigationMode::WrapWithTab)},
     .OnClose = CloseShownPage},
    {.Widget = WIDGET_IMAGE_BOX,
     .Look = {kWholeScreen, ATTR_BACKGROUND(palette::WithAlpha(palette::kBlack, kDimming))}},
    {.Widget = WIDGET_IMAGE_BOX, .Look = {Bounds(0, 80, 1024, 608), ATTR_BACKGROUND(palette::kDialog)}},
    {.Widget = WIDGET_IMAGE_BOX, .Look = {Bounds(0, 80, 1024, 2), ATTR_BACKGROUND(palette::kAccent)}},
    {.Widget = WIDGET_LABEL, .Text = STR_SEARCH, .Look = {kTitleText, kMiddle, Bounds(119, 90, 330, 32)}},
    {.Id = Query,
     .Widget = WIDGET_EDIT_BOX,
     .Look = {kEditBoxStyle, Bounds(116, 126, 330, 36)},
     .Data = []() -> ItemData { return ITEM_TEXT_LIMITS{0, kLongestQuery}; },
     .OnValue = OnSearchTextEntered},
    {.Widget = WIDGET_BUTTON,
     .Text = STR_SEARCH_OK,
     .Look = {kDialogButton, At(180, 166)},
     .OnActivate = OnSearchEnter},
    {.Widget = WIDGET_BUTTON,
     .Text = STR_SEARCH_EXIT,
     .Look = {kDialogButton, At(316, 166)},
     .OnActivate = CloseShownPage},
    {.Widget = WIDGET_LABEL,
     .Text = STR_SEARCH_NOTE,
     .Look = {kNoteText, ATTR_FONT_SIZE(14), Bounds(490, 126, 420, 80)}},
    {.Widget = WIDGET_IMAGE_BOX, .Look = {kRule, Bounds(95, 212, 834, 1)}},
    {.Id = Results, .Widget = WIDGET_VERTICAL_LIST, .Look = {Bounds(95, 220, 834, 460)}},
};

}  // namespace

void SearchHotKey() {
  if (!IsPageShown(gAdvancedFrameTree) && !IsPageShown(gQkModePageTree)) return;
  const Ref page = BuildPage(kRows);
  gSearchPage = page.Get();
  LAYOUT_NODE& query = *FindNodeById(*page, Query);
  query.SetText({});
  ShowOverlay(*page, &query);
}
