#include "gui/setup/pages/advanced_frame.h"

#include "engine/text/hot_key_handlers.h"
#include "generated/form_ids.h"
#include "generated/strings.h"
#include "gui/setup/dialogs/change_review.h"
#include "gui/setup/dialogs/confirm_actions.h"
#include "gui/setup/dialogs/on_screen_keyboard.h"
#include "gui/setup/forms/form_lookup.h"
#include "gui/setup/forms/form_pages.h"
#include "gui/setup/frame/page_styles.h"
#include "gui/setup/frame/pages.h"
#include "gui/setup/pages/clock_page.h"
#include "gui/setup/pages/menu_tabs.h"
#include "gui/setup/pages/monitor_column.h"
#include "gui/setup/pages/tool_buttons.h"
#include "gui/setup/pages/tool_popups.h"
#include "gui/setup/pages/top_bar.h"

Weak<LAYOUT_NODE> gAdvancedFrameTree;

namespace {

// Setup has started on another page, and the frame is to open on its start page when it is first shown.
bool gStartPending = false;

enum : NodeId { MainArea = 1, Tabs, FormArea, HelpLine, Tools, BottomBar, Monitor };

// Leaving the top form is leaving setup without saving, which ends on the Start page.
void OnFormEscape() {
  if (!OpenParentFormPage()) ConfirmQuitToStartPage();
}

// Tab goes round the parts that can take the focus: forms, clock, tool bar, bottom bar.
constexpr LAYOUT_ROW kRoot[] = {
    {.Widget = WIDGET_PAGE,
     .Look = {kBackdrop, ATTR_NAVIGATION_MODE(NavigationMode::Columns), ATTR_TIMER_PERIOD(10)},
     .OnTick = OnFormPageTick},
};

constexpr LAYOUT_ROW kRows[] = {
    {.Id = MainArea, .Widget = WIDGET_SETUP_PAGE, .Look = {Bounds(0, 81, 837, 620)}},
    {.Parent = MainArea,
     .Id = Tabs,
     .Widget = WIDGET_HORIZONTAL_LIST,
     .Look = {Bounds(32, 4, 800, 34), ATTR_LIST_GAP(30), ATTR_LIST_LEAST_GAP(16), ATTR_ACTIVATE_ON_MOVE(true),
              ATTR_TRACK_SELECTION(true)}},
    {.Parent = MainArea, .Widget = WIDGET_IMAGE_BOX, .Look = {kRule, Bounds(8, 38, 824, 1)}},
    {.Parent = MainArea,
     .Id = FormArea,
     .Widget = WIDGET_PAGE,
     .Look = {kGroup, Bounds(0, 40, 837, 466), ATTR_CLIP_CHILDREN(true)},
     .OnClose = OnFormEscape},
    {.Parent = MainArea, .Widget = WIDGET_IMAGE_BOX, .Look = {kRule, Bounds(8, 510, 824, 1)}},
    {.Parent = MainArea,
     .Widget = WIDGET_IMAGE_BOX,
     .Look = {Bounds(16, 520, 24, 24), ATTR_PICTURE(IMG_HELP)}},
    {.Parent = MainArea,
     .Id = HelpLine,
     .Widget = WIDGET_LABEL,
     .Look = {kBodyText, ATTR_FONT_SIZE(13), Bounds(50, 523, 777, 97)}},

    {.Widget = WIDGET_CLOCK, .Look = {kClockStyle, At(18, 41)}, .OnActivate = ShowClockPage},
    {.Id = Tools, .Widget = WIDGET_HORIZONTAL_LIST, .Look = {Bounds(212, 46, 804, 26), ATTR_LIST_GAP(16)}},
    Placed(kLanguageTool, Tools),
    {.Parent = Tools,
     .Widget = WIDGET_BUTTON,
     .Text = STR_FAVORITES_BUTTON,
     .Look = {kToolButton, ATTR_ICON(IMG_TOOL_FAVORITES)},
     .ToolTip = STR_FAVORITES_TIP,
     .OnActivate = MyFavoriteHotKey},
    {.Parent = Tools,
     .Widget = WIDGET_BUTTON,
     .Text = STR_FAN_CONTROL_BUTTON,
     .Look = {kToolButton, ATTR_ICON(IMG_TOOL_FAN)},
     .ToolTip = STR_FAN_CONTROL_TIP,
     .OnActivate = FanControlHotKey},
    Placed(kSearchTool, Tools),
    Placed(kLightingTool, Tools, LightingButton),
    {.Widget = WIDGET_BUTTON,
     .Text = STR_KEYBOARD_BUTTON,
     .Look = {kToolButton, At(900, 12), ATTR_ICON(IMG_TOOL_KEYBOARD)},
     .OnActivate = [] { ToggleOnScreenKeyboard(); }},

    {.Id = Monitor,
     .Widget = WIDGET_PAGE,
     .Look = {kGroup, Bounds(844, 80, 180, 626), ATTR_BACKGROUND(palette::kPanel), ATTR_TIMER_PERIOD(2)}},

    {.Widget = WIDGET_IMAGE_BOX, .Look = {Bounds(0, 706, 1024, 62), ATTR_BACKGROUND(palette::kPanel)}},
    {.Widget = WIDGET_IMAGE_BOX, .Look = {kRule, Bounds(0, 706, 1024, 1)}},
    {.Id = BottomBar,
     .Widget = WIDGET_HORIZONTAL_LIST,
     .Look = {Bounds(404, 710, 612, 28), ATTR_LIST_GAP(3)}},
    {.Parent = BottomBar,
     .Widget = WIDGET_BUTTON,
     .Text = STR_LAST_MODIFIED_BUTTON,
     .Look = {kBarButton},
     .OnActivate = ShowChangeLogPopup},
    {.Parent = BottomBar,
     .Widget = WIDGET_BUTTON,
     .Text = STR_QUICK_MODE_BUTTON,
     .Look = {kBarButton},
     .OnActivate = OnToggleModeKey},
    {.Parent = BottomBar,
     .Widget = WIDGET_BUTTON,
     .Text = STR_HOT_KEYS_BUTTON,
     .Look = {kBarButton},
     .ToolTip = STR_HOT_KEYS_TIP,
     .OnActivate = OnHelpKey},
    {.Parent = BottomBar,
     .Widget = WIDGET_BUTTON,
     .Text = STR_FAQ_BUTTON,
     .Look = {kBarButton, ATTR_HOVER_REPORT(true)},
     .OnEvent = OnFaqButton},
    {.Widget = WIDGET_LABEL,
     .Text = STR_VERSION_LINE,
     .Look = {kNoteText, kCentered, Bounds(0, 740, 1024, 24)}},
};

void BuildAdvancedFrame() {
  LAYOUT_NODE& frame = KeepPage(BuildPage(kRoot));
  gAdvancedFrameTree = &frame;
  AppendTopBar(frame, STR_ADVANCED_MODE_TITLE);
  AppendRows(frame, kRows);
  AppendFaqPopup(frame);
  BuildHardwareMonitorPanel(*FindNodeById(frame, Monitor));
  AttachFormPages(*FindNodeById(frame, FormArea), *FindNodeById(frame, HelpLine));
  AttachMenuTabs(*FindNodeById(frame, Tabs));
}

const PAGE_INFO* FindStartFormPage() {
  if (const PAGE_INFO* main = FindSetupPageByFormId(kFormMain)) return main;
  const auto tabs = FindTopLevelPages();
  return tabs.empty() ? nullptr : tabs.front();
}

}  // namespace

void ForgetAdvancedFrame() {
  gAdvancedFrameTree = nullptr;
  gStartPending = false;
  DetachFormPages();
  DetachMenuTabs();
}

void ShowAdvancedFrameAtStart() {
  gStartPending = false;
  if (!gAdvancedFrameTree) BuildAdvancedFrame();
  ShowAsCurrentPage(*gAdvancedFrameTree.Get());
  if (const PAGE_INFO* start = FindStartFormPage()) OpenFormPageFromTab(*start, start->PageId, false);
}

void ChooseAdvancedFrameStart() {
  gStartPending = true;
  if (const PAGE_INFO* start = FindStartFormPage()) ChooseFormPageFromTab(*start, start->PageId);
}

void ShowAdvancedFrame() {
  if (gStartPending || !gAdvancedFrameTree) return ShowAdvancedFrameAtStart();
  ShowAsCurrentPage(*gAdvancedFrameTree.Get());
}
