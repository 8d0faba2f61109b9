#include "gui/setup/pages/start_page.h"

#include <numeric>

#include "engine/text/message_text.h"
#include "generated/strings.h"
#include "gui/setup/dialogs/confirm_dialog.h"
#include "gui/setup/frame/display.h"
#include "gui/setup/frame/node_binding.h"
#include "gui/setup/frame/page_styles.h"
#include "gui/setup/frame/pages.h"
#include "gui/setup/frame/setup_session.h"
#include "gui/setup/pages/start_boot_pages.h"
#include "gui/toolkit/core/desktop.h"
#include "platform/protocols/boot_flow.h"
#include "platform/support/variables.h"
#include "post/boot/launch.h"
#include "post/flow/boot_flow.h"

namespace {

// The buttons' numbers in the order in which they stand.
constexpr char16_t kLayoutOrderName[] = u"FPLayoutOrder";
constexpr EFI_GUID kLayoutOrderGuid = "4DB88A62-6721-47A0-9082-280B00323594"_guid;
constexpr uint16_t kFirstButtonNumber = 5;

enum : NodeId { Buttons = 1 };

Weak<LAYOUT_NODE> gStartPageTree;
// Holds while the page exists.
std::vector<uint16_t> gStartLayoutOrder;

void OnContinueBootButton() {
  CDesktop::GetInstance().Quit();
}

// Without a word, a button that starts nothing would look dead.
void OnLaunchShellButton() {
  if (gForcedSetup) return;
  bool started = false;
  RunOutsideSetup([&started] {
    started =
        !EFI_ERROR(LaunchFvFile(kBuiltInShellFile)) || !EFI_ERROR(LaunchFileOnAnyFileSystem(u"shell.efi"));
  });
  if (!started) ShowNoticeDialog(GetShellNotStartedText());
}

// The picture has its icon at the top, above the text.
constexpr Style kTile = {kButtonStyle, Bounds(0, 170, 164, 150), ATTR_FONT_SIZE(15), ATTR_CORNER_RADIUS(8),
                         ATTR_CONTENT_Y(30)};

// By number.
constexpr LAYOUT_ROW kTiles[] = {
    {.Widget = WIDGET_BUTTON,
     .Text = STR_ENTER_SETUP,
     .Look = {kTile, ATTR_PICTURE(IMG_START_SETUP)},
     .OnActivate = StartSetupSession},
    {.Widget = WIDGET_BUTTON,
     .Text = STR_CONTINUE_BOOT,
     .Look = {kTile, ATTR_PICTURE(IMG_START_CONTINUE)},
     .OnActivate = OnContinueBootButton},
    {.Widget = WIDGET_BUTTON,
     .Text = STR_START_SHELL,
     .Look = {kTile, ATTR_PICTURE(IMG_START_SHELL)},
     .OnActivate = OnLaunchShellButton},
    {.Widget = WIDGET_BUTTON,
     .Text = STR_BOOT_ORDER,
     .Look = {kTile, ATTR_PICTURE(IMG_START_ORDER)},
     .OnActivate = ShowBootOrderPage},
    {.Widget = WIDGET_BUTTON,
     .Text = STR_START_BBS_MENU,
     .Look = {kTile, ATTR_PICTURE(IMG_START_OPTIONS)},
     .OnActivate = ShowBootOptionListPage},
};

constexpr LAYOUT_ROW kRows[] = {
    {.Widget = WIDGET_PAGE, .Look = {kBackdrop, ATTR_NAVIGATION_MODE(NavigationMode::WrapWithTab)}},
    {.Widget = WIDGET_LABEL,
     .Text = STR_START,
     .Look = {kTitleText, kMiddle, ATTR_FONT_SIZE(30), Bounds(90, 50, 844, 44)}},
    {.Widget = WIDGET_IMAGE_BOX, .Look = {kRule, Bounds(90, 100, 844, 1)}},
    {.Id = Buttons,
     .Widget = WIDGET_SCROLL_PANEL,
     .Look = {Bounds(90, 105, 844, 508), ATTR_ORIENTATION(Orientation::Horizontal), ATTR_LIST_GAP(6)},
     .ValueType = VALUE_ID_LIST,
     .OnValue = [](const ItemValue& order) { gStartLayoutOrder = order.Ids(); }},
    {.Widget = WIDGET_LABEL,
     .Text = STR_START_FOOTER,
     .Look = {kNoteText, kMiddle, Bounds(90, 705, 844, 24)}},
};

// Anything but each button once gives the buttons' own order.
std::vector<uint16_t> ReadLayoutOrder() {
  std::vector<uint16_t> usual(std::size(kTiles));
  std::iota(usual.begin(), usual.end(), kFirstButtonNumber);
  const std::vector<uint16_t> stored = ReadVariableArray<uint16_t>(kLayoutOrderName, kLayoutOrderGuid);
  return std::ranges::is_permutation(stored, usual) ? stored : usual;
}

void BuildStartPage() {
  gStartLayoutOrder = ReadLayoutOrder();
  gStartPageTree = &KeepPage(BuildPage(kRows));
  LAYOUT_NODE& panel = *FindNodeById(*gStartPageTree.Get(), Buttons);
  panel.Item.Value = [] { return ItemValue::FromIds(gStartLayoutOrder); };
  for (const uint16_t number : gStartLayoutOrder) AppendChildNode(panel, kTiles[number - kFirstButtonNumber]);
  RefreshNodeTree(*gStartPageTree.Get());
  // Only now are there children to which the panel can hand the numbers.
  panel.Raise(REFRESH_VALUE);
}

}  // namespace

void ShowStartPage() {
  if (!gStartPageTree) BuildStartPage();
  ShowAsCurrentPage(*gStartPageTree.Get());
}

EFI_STATUS SaveStartPageLayout() {
  const std::vector<uint16_t> order = gStartPageTree ? gStartLayoutOrder : ReadLayoutOrder();
  return WriteVariable(kLayoutOrderName, kLayoutOrderGuid, kVariableStoredRuntime, BytesOfElements(order));
}
