#include "gui/setup/pages/quick_mode.h"

#include "engine/text/hot_key_handlers.h"
#include "generated/strings.h"
#include "gui/setup/fan/fan_profiles.h"
#include "gui/setup/frame/node_binding.h"
#include "gui/setup/frame/pages.h"
#include "gui/setup/pages/advanced_frame.h"
#include "gui/setup/pages/clock_page.h"
#include "gui/setup/pages/quick/cards.h"
#include "gui/setup/pages/tool_buttons.h"
#include "gui/setup/pages/tool_popups.h"
#include "gui/setup/pages/top_bar.h"

Weak<LAYOUT_NODE> gQkModePageTree;

namespace {

enum : NodeId { Tools = 1, BottomBar };

constexpr LAYOUT_ROW kRoot[] = {
    {.Widget = WIDGET_PAGE,
     .Look = {kBackdrop, ATTR_NAVIGATION_MODE(NavigationMode::WrapWithTab), ATTR_TIMER_PERIOD(2)},
     .OnTick = OnQkModeTick},
};

constexpr LAYOUT_ROW kTopRows[] = {
    {.Widget = WIDGET_CLOCK, .Look = {kClockStyle, At(18, 43)}, .OnActivate = ShowClockPage},
    {.Id = Tools, .Widget = WIDGET_HORIZONTAL_LIST, .Look = {Bounds(212, 46, 804, 26), ATTR_LIST_GAP(16)}},
    Placed(kLanguageTool, Tools),
    Placed(kSearchTool, Tools),
    Placed(kLightingTool, Tools, LightingButton),
};

constexpr Style kWideBarButton = {kBarButton, ATTR_WIDTH(180)};

constexpr LAYOUT_ROW kBottomRows[] = {
    {.Widget = WIDGET_IMAGE_BOX, .Look = {Bounds(0, 706, 1024, 62), ATTR_BACKGROUND(palette::kPanel)}},
    {.Widget = WIDGET_IMAGE_BOX, .Look = {kRule, Bounds(0, 706, 1024, 1)}},
    {.Id = BottomBar,
     .Widget = WIDGET_HORIZONTAL_LIST,
     .Look = {Bounds(284, 710, 732, 28), ATTR_LIST_GAP(3)}},
    {.Parent = BottomBar,
     .Widget = WIDGET_BUTTON,
     .Text = STR_DEFAULTS_BUTTON,
     .Look = {kWideBarButton},
     .OnActivate = OnLoadDefaultsKey},
    {.Parent = BottomBar,
     .Widget = WIDGET_BUTTON,
     .Text = STR_SAVE_AND_EXIT_BUTTON,
     .Look = {kWideBarButton},
     .OnActivate = OnSaveAndExitKey},
    {.Parent = BottomBar,
     .Widget = WIDGET_BUTTON,
     .Text = STR_ADVANCED_MODE_BUTTON,
     .Look = {kWideBarButton},
     .OnActivate = LeaveQkMode},
    {.Parent = BottomBar,
     .Widget = WIDGET_BUTTON,
     .Text = STR_FAQ_BUTTON,
     .Look = {kWideBarButton, ATTR_HOVER_REPORT(true)},
     .OnEvent = OnFaqButton},
    {.Widget = WIDGET_LABEL,
     .Text = STR_VERSION_LINE,
     .Look = {kNoteText, kCentered, Bounds(0, 740, 1024, 24)}},
};

// The order of the cards is the order in which the keys visit them.
void BuildQkModePage() {
  LAYOUT_NODE& page = KeepPage(BuildPage(kRoot));
  gQkModePageTree = &page;
  AppendTopBar(page, STR_QUICK_MODE_TITLE);
  AppendRows(page, kTopRows);
  AppendInformationCards(page);
  AppendMemoryCards(page);
  AppendFanCards(page);
  AppendBootCards(page, AppendTuningCard(page));
  AppendRows(page, kBottomRows);
  AppendFaqPopup(page);
}

bool IsCurrentPage() {
  return gQkModePageTree && gCurrentPageNode.Get() == gQkModePageTree.Get();
}

void ShowCachedChoices() {
  BuildQkBootList();
  ReadTuningMode();
  LoadFanProfiles();
  RefreshQkFanPreview();
}

}  // namespace

LAYOUT_NODE* FindQkNode(NodeId id) {
  return gQkModePageTree ? FindNodeById(*gQkModePageTree.Get(), id) : nullptr;
}

void EnterQkMode() {
  if (gQkModePageTree) {
    SaveQkBootOrder();
  } else {
    BuildQkModePage();
  }
  ReadAllQkReadings();
  RefreshNodeTree(*gQkModePageTree.Get());
  ShowCachedChoices();
  ShowAsCurrentPage(*gQkModePageTree.Get());
  AnimateQkFans(true);
}

void LeaveQkMode() {
  AnimateQkFans(false);
  StoreQkModeChoices();
  ShowAdvancedFrame();
}

void StoreQkModeChoices() {
  if (!IsCurrentPage()) return;
  SaveQkBootOrder();
  StoreTuningMode();
}

void ResetQkModeChoices() {
  if (IsCurrentPage()) {
    ShowCachedChoices();
  } else if (gQkModePageTree) {
    BuildQkBootList();
  }
}

void OnToggleModeKey() {
  if (IsPageShown(gQkModePageTree)) {
    LeaveQkMode();
  } else if (IsPageShown(gAdvancedFrameTree)) {
    EnterQkMode();
  }
}
